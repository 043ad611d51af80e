#include "window/error_box.h"

#include "tools/printable.h"
#include "window/codepage.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QMessageBox>

#include <new>
#include <string>

namespace basecalc {

namespace {

// The box keeps the whole message, which its label may show only in part,
// and copies it whole on Ctrl+C, the copy key of a message box on many
// desktops.
class ErrorBox : public QMessageBox {
public:
    ErrorBox(const QString& caption, std::string_view message, QWidget* parent)
        : QMessageBox(QMessageBox::Critical, caption, ShownBoxText(message), QMessageBox::Ok, parent),
          message_(message) {}

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->matches(QKeySequence::Copy)) {
            event->accept();
            CopyMessage();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }

private:
    // The whole message to the clipboard; when it is too long for the memory
    // left, a box over this one says so.
    void CopyMessage() {
        try {
            QGuiApplication::clipboard()->setText(FromCodePage(BoxText(message_)));
        } catch (const std::bad_alloc&) {
            MakeErrorBox(windowTitle(), kOutOfMemoryMessage, this)->exec();
        }
    }

    std::string message_;
};

} // namespace

namespace {

std::string Escaped(std::string_view bytes) {
    std::string out;
    AppendEscaped(out, bytes, '\0', UpperBytes::Kept);
    return out;
}

std::size_t EscapedWidth(char byte) { return Escaped(std::string_view(&byte, 1)).size(); }

// How many of the first bytes of text escape into at most room characters.
std::size_t FittingHead(std::string_view text, std::size_t room) {
    std::size_t bytes = 0;
    for (std::size_t width = 0; bytes < text.size(); ++bytes) {
        width += EscapedWidth(text[bytes]);
        if (width > room) break;
    }
    return bytes;
}

// How many of the last bytes of text escape into at most room characters.
std::size_t FittingTail(std::string_view text, std::size_t room) {
    std::size_t bytes = 0;
    for (std::size_t width = 0; bytes < text.size(); ++bytes) {
        width += EscapedWidth(text[text.size() - 1 - bytes]);
        if (width > room) break;
    }
    return bytes;
}

// A zero-width space after every kShownRun characters of a run without a
// space: a line of digits has no other place where the box could wrap it,
// and would run off the box's edge.
QString Breakable(const QString& text) {
    QString out;
    out.reserve(text.size() + text.size() / qsizetype(kShownRun));
    std::size_t run = 0;
    for (const QChar character : text) {
        out += character;
        run = character.isSpace() ? 0 : run + 1;
        if (run == kShownRun) {
            out += QChar(0x200B);
            run = 0;
        }
    }
    return out;
}

} // namespace

QString ShownBoxText(std::string_view message) {
    const std::size_t dot = TakesFinalDot(message) ? 1 : 0;
    const QString end = dot ? QStringLiteral(".") : QString();
    // Escaping never shortens a text, so only a short one can be whole.
    if (message.size() + dot <= kShownLimit) {
        const std::string whole = Escaped(message);
        if (whole.size() + dot <= kShownLimit) return Breakable(FromCodePage(whole) + end);
    }
    // The dot counts as the last of the tail's characters.
    const std::size_t headBytes = FittingHead(message, kShownEnds);
    const std::size_t tailBytes = FittingTail(message.substr(headBytes), kShownEnds - dot);
    const std::string_view head = message.substr(0, headBytes);
    const std::string_view tail = message.substr(message.size() - tailBytes);
    const auto leftOut = static_cast<qlonglong>(message.size() - headBytes - tailBytes);
    const QString gap = QStringLiteral(" … (пропущено символов: %1; Ctrl+C копирует сообщение целиком) … ")
                            .arg(QLocale(QLocale::Russian).toString(leftOut));
    return Breakable(FromCodePage(Escaped(head))) + gap + Breakable(FromCodePage(Escaped(tail)) + end);
}

std::unique_ptr<QMessageBox> MakeErrorBox(const QString& caption, std::string_view message, QWidget* parent) {
    auto box = std::make_unique<ErrorBox>(caption, message, parent);
    box->setTextFormat(Qt::PlainText);
    box->setWindowModality(Qt::ApplicationModal);
    return box;
}

} // namespace basecalc

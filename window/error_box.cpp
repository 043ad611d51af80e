#include "window/error_box.h"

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

QString ShownBoxText(std::string_view message) {
    const bool dot = TakesFinalDot(message);
    const QString end = dot ? QStringLiteral(".") : QString();
    const std::size_t length = message.size() + (dot ? 1 : 0);
    if (length <= kShownLimit) return FromCodePage(message) + end;
    // The dot counts as the last of the tail's characters.
    const std::string_view head = message.substr(0, kShownEnds);
    const std::string_view tail = message.substr(message.size() - (dot ? kShownEnds - 1 : kShownEnds));
    const auto leftOut = static_cast<qlonglong>(length - 2 * kShownEnds);
    const QString gap = QStringLiteral(" … (пропущено символов: %1; Ctrl+C копирует сообщение целиком) … ")
                            .arg(QLocale(QLocale::Russian).toString(leftOut));
    return FromCodePage(head) + gap + FromCodePage(tail) + end;
}

std::unique_ptr<QMessageBox> MakeErrorBox(const QString& caption, std::string_view message, QWidget* parent) {
    auto box = std::make_unique<ErrorBox>(caption, message, parent);
    box->setTextFormat(Qt::PlainText);
    box->setWindowModality(Qt::ApplicationModal);
    return box;
}

} // namespace basecalc

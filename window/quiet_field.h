#pragma once
// Keeping a field's side effects off the accessibility bus while the window
// rewrites it.

#include <QAccessible>

class QAccessibleEvent;
class QObject;
class QString;

namespace basecalc {

// While one lives, what a base list's field reports of its caret and its
// selection stays off the accessibility bus, and with Quiet::Texts its text
// changes too. A change of item rewrites the field, which moves its caret
// and its selection as a side effect, and a screen reader takes those for
// the user's doing: after End, Orca 43 spoke the characters between the old
// and the new caret ("атеричная") and "выделен", after the next Up "Текст
// не выделен.", and after a change of a selected item "Выбранное удалено."
// The caller announces the new item itself (AnnounceFieldText). They may
// end in any order; one thread.
class QuietField {
public:
    enum class Quiet { CaretAndSelection, Texts };
    QuietField(const QObject* field, Quiet what);
    ~QuietField();
    QuietField(const QuietField&) = delete;
    QuietField& operator=(const QuietField&) = delete;

    // Whether this one keeps the event off the bus.
    bool Keeps(const QAccessibleEvent& event) const;

private:
    const QObject* field_;
    Quiet what_;
};

// Tells assistive technology that the field now holds text, as text put
// there, without the old text's removal: a screen reader speaks it as the
// item chosen. Call once the field's side effects are kept quiet.
void AnnounceFieldText(QObject* field, const QString& text);

} // namespace basecalc

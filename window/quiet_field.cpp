#include "window/quiet_field.h"

#include <QAccessibleEvent>
#include <QString>

#include <algorithm>
#include <vector>

namespace basecalc {

namespace {

// Every QuietField alive, on the window's thread.
std::vector<const QuietField*>& Alive() {
    static std::vector<const QuietField*> alive;
    return alive;
}

// The handler Qt gave events to before the first QuietField (none: the
// platform's bridge).
QAccessible::UpdateHandler handedOnTo = nullptr;

// Set while the window itself announces a field's text.
bool announcing = false;

// Qt hands every event to one handler in place of the platform's bridge;
// the events not kept quiet go on to whatever handled them before, as if
// this one were not there.
void QuietHandler(QAccessibleEvent* event) {
    if (!announcing)
        for (const QuietField* quiet : Alive())
            if (quiet->Keeps(*event)) return;
    QAccessible::installUpdateHandler(handedOnTo);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(QuietHandler);
}

} // namespace

QuietField::QuietField(const QObject* field, Quiet what) : field_(field), what_(what) {
    if (Alive().empty()) handedOnTo = QAccessible::installUpdateHandler(QuietHandler);
    Alive().push_back(this);
}

QuietField::~QuietField() {
    auto& alive = Alive();
    alive.erase(std::find(alive.begin(), alive.end(), this));
    if (alive.empty()) QAccessible::installUpdateHandler(handedOnTo);
}

bool QuietField::Keeps(const QAccessibleEvent& event) const {
    if (event.object() != field_) return false;
    switch (event.type()) {
    case QAccessible::TextCaretMoved:
    case QAccessible::TextSelectionChanged: return true;
    case QAccessible::TextInserted:
    case QAccessible::TextRemoved:
    case QAccessible::TextUpdated: return what_ == Quiet::Texts;
    default: return false;
    }
}

void AnnounceFieldText(QObject* field, const QString& text) {
    if (!QAccessible::isActive()) return;
    QAccessibleTextInsertEvent event(field, 0, text);
    event.setCursorPosition(int(text.size()));
    announcing = true;
    QAccessible::updateAccessibility(&event);
    announcing = false;
}

} // namespace basecalc

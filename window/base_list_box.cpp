#include "window/base_list_box.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWheelEvent>

namespace basecalc {

BaseListBox::BaseListBox(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    // Tab and a click give the focus; the wheel does not, so that turning it
    // over an unfocused list leaves the list alone.
    setFocusPolicy(Qt::StrongFocus);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    // The edit field only ever shows the selected item, so the selection is
    // always one of the items.
    lineEdit()->setReadOnly(true);
    lineEdit()->setAttribute(Qt::WA_InputMethodEnabled, false);
    lineEdit()->installEventFilter(this);
    // The popup is made with the view and lives as long as the list.
    view()->parentWidget()->installEventFilter(this);
    // A screen reader names the list by its selected item too.
    connect(this, &QComboBox::currentIndexChanged, this, &BaseListBox::AnnounceNameChange);
}

bool BaseListBox::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    const bool press = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
    if (press && watched == lineEdit()) {
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) return false;
        setFocus(Qt::MouseFocusReason);
        showPopup();
        return true;
    }
    if (type == QEvent::MouseButtonPress && watched == view()->parentWidget()) {
        // A press outside the open popup closes it, and Qt then hands the
        // press on to what lies beneath. On the field that would open the
        // popup again at once; a press on the field closes it, as one on the
        // arrow does.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint local = mapFromGlobal(mouse->globalPosition().toPoint());
        if (lineEdit()->geometry().contains(local))
            static_cast<QWidget*>(watched)->setAttribute(Qt::WA_NoMouseReplay);
    }
    return QComboBox::eventFilter(watched, event);
}

void BaseListBox::wheelEvent(QWheelEvent* event) {
    if (hasFocus()) {
        QComboBox::wheelEvent(event);
    } else {
        event->ignore();
    }
}

void BaseListBox::AnnounceNameChange() {
    if (!QAccessible::isActive()) return;
    QAccessibleEvent event(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

} // namespace basecalc

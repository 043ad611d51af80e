#include "window/base_list_box.h"

#include "window/focus_ring.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QLineEdit>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QWheelEvent>

namespace basecalc {

namespace {

// The list's edit field, which shows the focus ring along its edge while the
// list has the keyboard focus: the field covers all of the list but its
// frame and arrow, so a ring drawn by the list itself would be hidden.
class ListField : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void paintEvent(QPaintEvent* event) override {
        QLineEdit::paintEvent(event);
        if (parentWidget() && parentWidget()->hasFocus())
            PaintFocusRing(*this, rect(), palette().color(QPalette::Text));
    }
};

} // namespace

BaseListBox::BaseListBox(QWidget* parent) : QComboBox(parent) {
    setLineEdit(new ListField(this));
    KeepTextClearOfRing(*lineEdit());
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
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton) return false;
        setFocus(Qt::MouseFocusReason);
        // Handed on as a press on the arrow, so the list opens the way the
        // arrow opens it: the release that ends this click then leaves it
        // open, however long the button was held.
        QStyleOptionComboBox option;
        initStyleOption(&option);
        const QRect arrow =
            style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, this);
        QMouseEvent arrowPress(QEvent::MouseButtonPress, QPointF(arrow.center()), mouse->globalPosition(),
                               mouse->button(), mouse->buttons(), mouse->modifiers(),
                               mouse->pointingDevice());
        QComboBox::mousePressEvent(&arrowPress);
        return true;
    }
    if (type == QEvent::MouseButtonRelease && watched == view()->parentWidget()) {
        // The release that ends the click which opened the list, over the
        // list itself however long the button was held: the list stays
        // open. A release on an item (after a drag into the popup) still
        // picks it, through the popup's own handling.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (rect().contains(mapFromGlobal(mouse->globalPosition().toPoint()))) return true;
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

void BaseListBox::showPopup() {
    QComboBox::showPopup();
    if (!view()->isVisible()) return;
    // The item picked in the list is set just after it closes, and Qt then
    // sets the same text into the field once more: the field stays quiet
    // until the user next turns to the list itself.
    quietWhileOpen_.emplace(lineEdit(), QuietField::Quiet::Texts);
    // The open list takes the focus and says how many items it has; Qt
    // names its current item only when the current item changes. Named
    // here, a screen reader says which item the list opened on.
    if (!QAccessible::isActive() || !view()->currentIndex().isValid()) return;
    QAccessibleEvent event(view(), QAccessible::Focus);
    event.setChild(view()->currentIndex().row());
    QAccessible::updateAccessibility(&event);
}

void BaseListBox::focusInEvent(QFocusEvent* event) {
    // Reached by Tab, the field selects its text, which a screen reader
    // would speak as a selection before it announces the list itself.
    const QuietField quiet(lineEdit(), QuietField::Quiet::CaretAndSelection);
    QComboBox::focusInEvent(event);
}

void BaseListBox::focusOutEvent(QFocusEvent* event) {
    if (!view()->isVisible()) quietWhileOpen_.reset();
    QComboBox::focusOutEvent(event);
}

void BaseListBox::keyPressEvent(QKeyEvent* event) {
    if (!view()->isVisible()) quietWhileOpen_.reset();
    // A change of item rewrites the field, whose side effects a screen
    // reader must not take for the user's doing: the new item is announced
    // on its own. The keys that move the caret or the selection in the
    // field still do so.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    switch (plain ? event->key() : Qt::Key_unknown) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End: break;
    default: ChangeByKey(event); return;
    }
    const int before = currentIndex();
    {
        const QuietField quiet(lineEdit(), QuietField::Quiet::Texts);
        ChangeByKey(event);
    }
    if (currentIndex() != before) AnnounceFieldText(lineEdit(), lineEdit()->text());
}

void BaseListBox::ChangeByKey(QKeyEvent* event) {
    // The field is read-only, so Home and End have no caret to move: they
    // pick the first and the last item, as in a list without a field.
    const bool home = event->key() == Qt::Key_Home;
    if (event->modifiers() == Qt::NoModifier && (home || event->key() == Qt::Key_End)) {
        setCurrentIndex(home ? 0 : count() - 1);
        // Shown selected, as when the list is reached by Tab. A screen
        // reader speaks a new text in a list's field after Up or Down as the
        // item chosen; after another key only when the new text is selected.
        lineEdit()->selectAll();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void BaseListBox::wheelEvent(QWheelEvent* event) {
    if (hasFocus()) {
        quietWhileOpen_.reset();
        const int before = currentIndex();
        {
            const QuietField quiet(lineEdit(), QuietField::Quiet::Texts);
            QComboBox::wheelEvent(event);
        }
        if (currentIndex() != before) AnnounceFieldText(lineEdit(), lineEdit()->text());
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

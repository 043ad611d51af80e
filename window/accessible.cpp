#include "window/accessible.h"

#include "window/base_list_box.h"
#include "window/calc_window.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLineEdit>

namespace basecalc {

namespace {

// The two children are those Qt gives any editable list: the list of items
// in its popup, and the edit field.
constexpr int kItemsChild = 0;
constexpr int kFieldChild = 1;

class BaseListAccessible : public QAccessibleWidget {
public:
    explicit BaseListAccessible(QComboBox* list) : QAccessibleWidget(list, QAccessible::ComboBox) {}

    // Name: "Исходная система счисления, Десятичная"; value: "Десятичная".
    QString text(QAccessible::Text kind) const override {
        switch (kind) {
        case QAccessible::Name:
            return List()->accessibleName() + QStringLiteral(", ") + List()->currentText();
        case QAccessible::Value: return List()->currentText();
        default: return QAccessibleWidget::text(kind);
        }
    }

    int childCount() const override { return 2; }

    QAccessibleInterface* child(int index) const override {
        if (index == kItemsChild) return QAccessible::queryAccessibleInterface(List()->view());
        if (index == kFieldChild) return QAccessible::queryAccessibleInterface(List()->lineEdit());
        return nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child) return -1;
        if (child->object() == List()->view()) return kItemsChild;
        if (child->object() == List()->lineEdit()) return kFieldChild;
        return -1;
    }

    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint local = List()->lineEdit()->mapFromGlobal(QPoint(x, y));
        return List()->lineEdit()->rect().contains(local) ? child(kFieldChild) : nullptr;
    }

    // Opening and closing the popup, as with the arrow.
    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }

    void doAction(const QString& action) override {
        if (action != showMenuAction() && action != pressAction()) return;
        if (List()->view()->isVisible()) {
            List()->hidePopup();
        } else {
            List()->showPopup();
        }
    }

    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QComboBox* List() const { return static_cast<QComboBox*>(widget()); }
};

// Qt asks with each class name of the object in turn, from its own upwards.
QAccessibleInterface* Factory(const QString& className, QObject* object) {
    if (className == QLatin1String(CalcWindow::staticMetaObject.className()))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    if (className == QLatin1String(BaseListBox::staticMetaObject.className()))
        return new BaseListAccessible(static_cast<QComboBox*>(object));
    return nullptr;
}

} // namespace

void InstallAccessibility() {
    static const bool installed = (QAccessible::installFactory(Factory), true);
    (void)installed;
}

} // namespace basecalc

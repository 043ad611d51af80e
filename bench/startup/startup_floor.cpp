// The start-up floor: the calculator's controls (one line edit, two editable
// lists of four items, two labels, the push buttons) at the calculator's
// places, sizes and fonts from its layout table, in a plain window, and
// nothing else: no icon, no colours, no condensed fonts, no signal
// connections, no engine. Whatever basecalc needs beyond this at start-up
// shows as the difference to this program.

#include "window/layout.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

namespace {

using basecalc::ControlKind;
using basecalc::ControlLayout;

QWidget* AddControl(const ControlLayout& control, QWidget* window) {
    const QString text = QString::fromUtf8(control.text);
    QWidget* widget = nullptr;
    switch (control.kind) {
    case ControlKind::Label: widget = new QLabel(text, window); break;
    case ControlKind::Display: widget = new QLineEdit(window); break;
    case ControlKind::BaseList: {
        auto* list = new QComboBox(window);
        list->setEditable(true);
        for (const char* item : basecalc::kBaseItems) list->addItem(QString::fromUtf8(item));
        list->setCurrentIndex(basecalc::kInitialBase);
        widget = list;
        break;
    }
    case ControlKind::Button: widget = new QPushButton(text, window); break;
    }
    widget->setFont(basecalc::FontOf(control.kind));
    widget->setGeometry(control.geometry);
    return widget;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);

    QWidget window;
    window.setWindowTitle(QStringLiteral("Калькулятор"));
    basecalc::SetWindowFont(&window);
    window.resize(basecalc::kClientSize);
    window.move(basecalc::kWindowPosition);
    for (const ControlLayout& control : basecalc::WindowLayout()) AddControl(control, &window);

    window.show();
    return QApplication::exec();
}

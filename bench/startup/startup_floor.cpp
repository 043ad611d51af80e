// The start-up floor: the calculator's controls (one line edit, two editable
// lists of four items, two labels, the push buttons) at the calculator's
// places, sizes and fonts from its layout table, in a plain window, and
// nothing else: no icon, no colours, no condensed fonts, no signal
// connections, no engine. Whatever basecalc needs beyond this at start-up
// shows as the difference to this program.

#include "window/layout.h"

#include <QApplication>
#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

namespace {

using basecalc::ControlKind;
using basecalc::ControlLayout;

QFont Font(int pixelHeight, QFont::Weight weight = QFont::Normal) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelHeight);
    font.setWeight(weight);
    return font;
}

QWidget* AddControl(const ControlLayout& control, QWidget* window) {
    const QString text = QString::fromUtf8(control.text);
    QWidget* widget = nullptr;
    switch (control.kind) {
    case ControlKind::Label:
        widget = new QLabel(text, window);
        widget->setFont(Font(17));
        break;
    case ControlKind::Display:
        widget = new QLineEdit(window);
        widget->setFont(Font(20));
        break;
    case ControlKind::BaseList: {
        auto* list = new QComboBox(window);
        list->setEditable(true);
        for (const char* item : basecalc::kBaseItems) list->addItem(QString::fromUtf8(item));
        list->setCurrentIndex(basecalc::kInitialBase);
        list->setFont(Font(20));
        widget = list;
        break;
    }
    case ControlKind::Button:
        widget = new QPushButton(text, window);
        widget->setFont(Font(20, QFont::Bold));
        break;
    }
    widget->setGeometry(control.geometry);
    return widget;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);

    QWidget window;
    window.setWindowTitle(QStringLiteral("Калькулятор"));
    window.setFont(Font(11));
    window.resize(basecalc::kClientSize);
    window.move(basecalc::kWindowPosition);
    for (const ControlLayout& control : basecalc::WindowLayout()) AddControl(control, &window);

    window.show();
    return QApplication::exec();
}

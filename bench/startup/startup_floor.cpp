// The start-up floor: the calculator's 30 controls (one line edit, two
// editable lists of four items, two labels, 25 push buttons) at the
// calculator's places, sizes and fonts, in a plain window, and nothing else:
// no icon, no colours, no signal connections, no engine. Whatever basecalc
// needs beyond this at start-up shows as the difference to this program.

#include <QApplication>
#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

namespace {

QFont Font(int pixelHeight, QFont::Weight weight = QFont::Normal) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelHeight);
    font.setWeight(weight);
    return font;
}

struct Key {
    const char* caption;
    int left, top, width, height;
};

// The buttons in the calculator's creation order.
constexpr Key kKeys[] = {
    {"1", 40, 168, 49, 49},  {"4", 40, 112, 49, 49},  {"7", 40, 56, 49, 49},
    {"2", 96, 168, 49, 49},  {"5", 96, 112, 49, 49},  {"8", 96, 56, 49, 49},
    {"3", 152, 168, 49, 49}, {"6", 152, 112, 49, 49}, {"9", 152, 56, 49, 49},
    {"0", 96, 224, 49, 49},  {"+", 336, 128, 49, 49}, {"-", 392, 128, 49, 49},
    {"*", 336, 72, 49, 49},  {"/", 392, 72, 49, 49},  {"=", 336, 192, 105, 57},
};
constexpr Key kLetterKeys[] = {
    {"A", 216, 168, 49, 49}, {"B", 272, 168, 49, 49}, {"C", 216, 112, 49, 49},
    {"D", 272, 112, 49, 49}, {"E", 216, 56, 49, 49},  {"F", 272, 56, 49, 49},
    {",", 40, 224, 49, 49},  {"CA", 272, 224, 49, 49}, {"+/-", 152, 224, 49, 49},
    {"DEL", 216, 224, 49, 49},
};

void AddKey(const Key& key, QWidget* window) {
    auto* button = new QPushButton(QString::fromUtf8(key.caption), window);
    button->setFont(Font(20, QFont::Bold));
    button->setGeometry(key.left, key.top, key.width, key.height);
}

void AddList(const QRect& geometry, QWidget* window) {
    auto* list = new QComboBox(window);
    list->setEditable(true);
    for (const char* item : {"Двоичная", "Восьмеричная", "Десятичная", "Шестнадцатеричная"})
        list->addItem(QString::fromUtf8(item));
    list->setCurrentIndex(2);
    list->setFont(Font(20));
    list->setGeometry(geometry);
}

void AddLabel(const char* text, const QRect& geometry, QWidget* window) {
    auto* label = new QLabel(QString::fromUtf8(text), window);
    label->setFont(Font(17));
    label->setGeometry(geometry);
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);

    QWidget window;
    window.setWindowTitle(QStringLiteral("Калькулятор"));
    window.setFont(Font(11));
    window.resize(521, 378);
    window.move(229, 371);

    AddLabel("Исходная система счисления", {16, 288, 224, 20}, &window);
    AddLabel("Конечная система счисления", {272, 288, 224, 20}, &window);
    auto* display = new QLineEdit(&window);
    display->setFont(Font(20));
    display->setGeometry(32, 16, 433, 32);
    for (const Key& key : kKeys) AddKey(key, &window);
    AddList({16, 312, 217, 32}, &window);
    AddList({272, 312, 225, 32}, &window);
    for (const Key& key : kLetterKeys) AddKey(key, &window);

    window.show();
    return QApplication::exec();
}

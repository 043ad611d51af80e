// The window's events and the handlers they call, and the keyboard filters of
// the display and the two base lists.

#include "window/calc_window.h"

#include "window/codepage.h"
#include "window/display_edit.h"
#include "window/layout.h"
#include "window/typed_character.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QtGlobal>

#include <algorithm>
#include <cstring>
#include <iterator>

namespace basecalc {

namespace {

struct ClickBinding {
    const char* button;
    void (Tcalc::*handler)();
};

constexpr char32_t kFirstPrintable = 0x20;

// An open drop-down list has no type-ahead: a typed character never picks an
// item, only the mouse and the navigation keys (Enter and Escape among them)
// do.
bool CancelledInOpenList(const QKeyEvent& event) {
    const auto typed = TypedCharacter(event);
    return typed && *typed >= kFirstPrintable;
}

} // namespace

void Tcalc::BindEvents() {
    static constexpr ClickBinding kClicks[] = {
        {"c0", &Tcalc::c0Click},   {"c1", &Tcalc::c1Click},           {"c2", &Tcalc::c2Click},
        {"c3", &Tcalc::c3Click},   {"c4", &Tcalc::c4Click},           {"c5", &Tcalc::c5Click},
        {"c6", &Tcalc::c6Click},   {"c7", &Tcalc::c7Click},           {"c8", &Tcalc::c8Click},
        {"c9", &Tcalc::c9Click},   {"cA", &Tcalc::cAClick},           {"cB", &Tcalc::cBClick},
        {"cC", &Tcalc::cCClick},   {"cD", &Tcalc::cDClick},           {"cE", &Tcalc::cEClick},
        {"cF", &Tcalc::cFClick},   {"ct", &Tcalc::ctClick},           {"zn", &Tcalc::znClick},
        {"ccc", &Tcalc::cccClick}, {"Button1", &Tcalc::Button1Click}, {"sl", &Tcalc::slClick},
        {"vch", &Tcalc::vchClick}, {"umn", &Tcalc::umnClick},         {"del", &Tcalc::delClick},
        {"ok", &Tcalc::okClick},
    };
    // Every button of the layout table has its handler, and every handler its
    // button: a button left out would look like a key and do nothing, so the
    // window refuses to start.
    std::size_t bound = 0;
    for (const ControlLayout& control : WindowLayout()) {
        if (control.kind != ControlKind::Button) continue;
        const auto click = std::ranges::find_if(kClicks, [&](const ClickBinding& binding) {
            return std::strcmp(binding.button, control.name) == 0;
        });
        if (click == std::end(kClicks)) qFatal("button %s has no click handler", control.name);
        auto* button = findChild<QPushButton*>(QString::fromLatin1(control.name), Qt::FindDirectChildrenOnly);
        connect(button, &QPushButton::clicked, this, click->handler);
        ++bound;
    }
    if (bound != std::size(kClicks)) qFatal("a click handler names no button of the layout");
    // A new selected item in the source base list. Its edit field is
    // read-only, so its text changes only with the selection.
    connect(isss, &QComboBox::currentIndexChanged, this, &Tcalc::isssChange);
    // The target base list has no handler: the next "=" reads it.

    red->installEventFilter(this);
    // The display's context menu names only the shortcuts that work there.
    red->setDropsKey([this](const QKeyEvent& key) { return redKeyPress(key); });
    for (QComboBox* list : {isss, konss}) {
        list->installEventFilter(this);
        list->lineEdit()->installEventFilter(this);
        list->view()->installEventFilter(this);
    }
}

bool Tcalc::redKeyPress(const QKeyEvent& event) const {
    const auto typed = TypedCharacter(event);
    return typed && !DisplayAdmits(ToCodePageChar(*typed), format_);
}

bool Tcalc::isssKeyPress(const QKeyEvent& event) const { return TypedCharacter(event).has_value(); }

bool Tcalc::konssKeyPress(const QKeyEvent& event) const { return TypedCharacter(event).has_value(); }

bool Tcalc::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
    const auto& key = *static_cast<QKeyEvent*>(event);
    if (watched == red) return redKeyPress(key);
    if (watched == isss || watched == isss->lineEdit()) return isssKeyPress(key);
    if (watched == konss || watched == konss->lineEdit()) return konssKeyPress(key);
    if (watched == isss->view() || watched == konss->view()) return CancelledInOpenList(key);
    return QWidget::eventFilter(watched, event);
}

} // namespace basecalc

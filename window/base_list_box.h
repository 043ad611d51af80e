#pragma once
// A base list: a drop-down list whose edit field is read-only and only ever
// shows the selected item. The mouse treats it as a closed list: a click
// anywhere on the field opens (or closes) it, and the wheel picks another
// item only while the list has the keyboard focus, so a stray scroll over
// the window changes nothing. Home and End pick the first and the last
// item; with the keyboard focus the field shows the focus ring.

#include "window/quiet_field.h"

#include <QComboBox>

#include <optional>

namespace basecalc {

class BaseListBox : public QComboBox {
    Q_OBJECT

public:
    explicit BaseListBox(QWidget* parent = nullptr);

    void showPopup() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void ChangeByKey(QKeyEvent* event);
    void AnnounceNameChange();
    // While the list is open, and after it closed until the user turns to
    // the list again, the field is kept quiet: an item picked there is
    // announced as the list takes the focus back.
    std::optional<QuietField> quietWhileOpen_;
};

} // namespace basecalc

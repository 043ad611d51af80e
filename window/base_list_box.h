#pragma once
// A base list: a drop-down list whose edit field is read-only and only ever
// shows the selected item. The mouse treats it as a closed list: a click
// anywhere on the field opens (or closes) it, and the wheel picks another
// item only while the list has the keyboard focus, so a stray scroll over
// the window changes nothing. Home and End pick the first and the last
// item; with the keyboard focus the field shows the focus ring.

#include <QComboBox>

namespace basecalc {

class BaseListBox : public QComboBox {
    Q_OBJECT

public:
    explicit BaseListBox(QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void AnnounceNameChange();
};

} // namespace basecalc

#include "window/error_box.h"

#include "window/codepage.h"

#include <QMessageBox>

namespace basecalc {

std::unique_ptr<QMessageBox> MakeErrorBox(const QString& caption, std::string_view message,
                                          QWidget* parent) {
    auto box = std::make_unique<QMessageBox>(QMessageBox::Critical, caption,
                                             FromCodePage(BoxText(message)), QMessageBox::Ok,
                                             parent);
    box->setTextFormat(Qt::PlainText);
    box->setWindowModality(Qt::ApplicationModal);
    return box;
}

} // namespace basecalc

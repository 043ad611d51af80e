#pragma once
// How an error raised by a key reaches the user: a modal box with the error's
// message, the application title as caption, the stop icon and one OK button.

#include "window/error_text.h"

#include <QString>

#include <memory>
#include <string_view>

class QMessageBox;
class QWidget;

namespace basecalc {

// The box for a message in the engine's single-byte text, not yet shown.
// The text is plain: markup in the message is shown as typed.
std::unique_ptr<QMessageBox> MakeErrorBox(const QString& caption, std::string_view message,
                                          QWidget* parent);

} // namespace basecalc

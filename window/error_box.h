#pragma once
// How an error raised by a key reaches the user: a modal box with the error's
// message, the application title as caption, the stop icon and one OK button.

#include "cli/error_text.h"

#include <QString>

#include <memory>
#include <string_view>

class QMessageBox;
class QWidget;

namespace basecalc {

// What the box's label shows of BoxText(message), in Unicode. A text of up to
// kShownLimit characters is shown whole. A longer one (a quoted display of
// any length) is shown by its first and last kShownEnds characters, with the
// number of characters left out between them, so the box is laid out at once
// whatever the length; Ctrl+C in the box copies the whole text.
//   for "'" + 1000 ones + "' is not a valid floating point value" (1038
//   characters and the dot): "'" and 149 ones, then " … (пропущено символов:
//   739; Ctrl+C копирует сообщение целиком) … ", then 111 ones and "' is not
//   a valid floating point value."
inline constexpr std::size_t kShownLimit = 400;
inline constexpr std::size_t kShownEnds = 150;
QString ShownBoxText(std::string_view message);

// The box for a message in the engine's single-byte text, not yet shown.
// The text is plain: markup in the message is shown as typed.
std::unique_ptr<QMessageBox> MakeErrorBox(const QString& caption, std::string_view message, QWidget* parent);

} // namespace basecalc

#pragma once
// How an error raised by a key reaches the user: a modal box with the error's
// message, the application title as caption, the stop icon and one OK button.

#include "host/error_text.h"

#include <QString>

#include <memory>
#include <string_view>

class QMessageBox;
class QWidget;

namespace basecalc {

// What the box's label shows of BoxText(message), in Unicode. Every
// character shows: control characters and the backslash are escaped as the
// command line escapes them (\t, \n, \x1B, \\). An escaped text of up to
// kShownLimit characters is shown whole. A longer one (a quoted display of
// any length) is shown by its first and last kShownEnds characters (never
// half an escape), with the number of the message's characters left out
// between them, so the box is laid out at once whatever the length; Ctrl+C
// in the box copies the whole message, unescaped. A run of more than
// kShownRun characters without a space gets a zero-width space after every
// kShownRun of them, where the box may wrap its line.
//   for "'1\t2\x1B' is not a valid floating point value": "'1\t2\x1B' is
//   not a valid floating point value." with the backslashes shown
//   for "'" + 1000 ones + "' is not a valid floating point value" (1038
//   characters and the dot): "'" and 149 ones, then " … (пропущено символов:
//   739; Ctrl+C копирует сообщение целиком) … ", then 111 ones and "' is not
//   a valid floating point value.", a zero-width space after every 40th
//   character of each run of ones
inline constexpr std::size_t kShownLimit = 400;
inline constexpr std::size_t kShownEnds = 150;
inline constexpr std::size_t kShownRun = 40;
QString ShownBoxText(std::string_view message);

// The box for a message in the engine's single-byte text, not yet shown.
// The text is plain: markup in the message is shown as typed.
std::unique_ptr<QMessageBox> MakeErrorBox(const QString& caption, std::string_view message, QWidget* parent);

} // namespace basecalc

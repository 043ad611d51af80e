#include "cli/window_conversion.h"

#include "cli/line_io.h"
#include "engine/calc.h"
#include "host/codepage_char.h"
#include "host/error_text.h"
#include "numbers/errors.h"
#include "tools/printable.h"

#include <algorithm>
#include <utility>

namespace basecalc {

namespace {

// A new calculator, as at start: every field zero but newEntry.
CalcState NewCalculator() { return CalcState{.newEntry = 1}; }

} // namespace

BaseIndex IndexOfRadix(int radix) {
    const auto* found = std::find(kBaseRadix.begin(), kBaseRadix.end(), radix);
    return found == kBaseRadix.end() ? -1 : static_cast<BaseIndex>(found - kBaseRadix.begin());
}

std::string ConvertNumber(const std::string& text, BaseIndex from, BaseIndex to, NumberFormat format) {
    std::string display = text;
    ConvertInPlace(display, from, to, format);
    return display;
}

void ConvertInPlace(std::string& display, BaseIndex from, BaseIndex to, NumberFormat format) {
    CalcState state = NewCalculator();
    ResultKey(state, display, from, to, format);
}

WindowConversion::WindowConversion(int from, int to, NumberFormat format)
    : from_(IndexOfRadix(from)), to_(IndexOfRadix(to)), format_(format) {}

bool WindowConversion::Convert(std::string& text, std::string& out, std::string& message) {
    Utf8ToCodePageInPlace(text);
    // "=" on a new calculator (ConvertInPlace), with `text` as its display.
    CalcState state = NewCalculator();
    const std::optional<KeyRefusal> refusal = TryResultKey(state, text, from_, to_, format_);
    if (!refusal) {
        if (std::all_of(text.begin(), text.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
            out += text;
        } else {
            AppendCodePageAsUtf8(out, text);
        }
        return true;
    }
    // The refusal's text first, as it may quote all of the text; then the
    // text gives its memory back, before the message grows.
    boxText_.clear();
    AppendErrorMessage(boxText_, refusal->error, refusal->rejected);
    if (TakesFinalDot(boxText_)) boxText_ += '.';
    ReleaseIfHuge(text);
    // Turned to UTF-8 a piece at a time, so that a long quoted number is not
    // held once more in full.
    constexpr std::size_t kPiece = 4096;
    for (std::size_t at = 0; at < boxText_.size(); at += kPiece) {
        piece_.clear();
        AppendCodePageAsUtf8(piece_, std::string_view(boxText_).substr(at, kPiece));
        AppendEscaped(message, piece_, '\0', UpperBytes::Kept);
    }
    ReleaseIfHuge(boxText_);
    return false;
}

} // namespace basecalc

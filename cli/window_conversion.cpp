#include "cli/window_conversion.h"

#include "host/codepage_char.h"
#include "host/error_text.h"
#include "engine/calc.h"
#include "numbers/errors.h"
#include "tools/printable.h"

#include <algorithm>
#include <utility>

namespace basecalc {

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
    // A new calculator, as at start: every field zero but newEntry.
    CalcState state;
    state.newEntry = 1;
    ResultKey(state, display, from, to, format);
}

WindowConversion::WindowConversion(int from, int to, NumberFormat format)
    : from_(IndexOfRadix(from)), to_(IndexOfRadix(to)), format_(format) {}

bool WindowConversion::Convert(std::string& text, std::string& out, std::string& message) {
    Utf8ToCodePageInPlace(text);
    // What "=" on a new calculator does (ConvertInPlace): the display read,
    // and its value written in the target base.
    const ReadOutcome read = TryReadInBase(text, from_, format_);
    std::optional<CalcErrorKind> refusal;
    std::string_view rejected;
    WriteOutcome written;
    if (read.refusal) {
        refusal = read.refusal->error;
        rejected = read.refusal->rejected;
    } else {
        // A source outside the bases reads nothing: the operand stays 0.
        written = TryWriteInBase(read.value.value_or(0.0), to_, format_);
        refusal = written.refusal;
    }
    if (!refusal) {
        const std::string& result = written.text ? *written.text : text;
        if (std::all_of(result.begin(), result.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
            out += result;
        } else {
            AppendCodePageAsUtf8(out, result);
        }
        return true;
    }
    // A text that held a very long line gives its memory back, so that the
    // next long line does not find it taken; the message may quote all of
    // the text, which goes first.
    constexpr std::size_t kKept = 1U << 20U;
    boxText_.clear();
    AppendErrorMessage(boxText_, *refusal, rejected);
    if (TakesFinalDot(boxText_)) boxText_ += '.';
    if (text.capacity() > kKept) std::string().swap(text);
    // Turned to UTF-8 a piece at a time, so that a long quoted number is not
    // held once more in full.
    constexpr std::size_t kPiece = 4096;
    for (std::size_t at = 0; at < boxText_.size(); at += kPiece) {
        piece_.clear();
        AppendCodePageAsUtf8(piece_, std::string_view(boxText_).substr(at, kPiece));
        AppendEscaped(message, piece_, '\0', UpperBytes::Kept);
    }
    if (boxText_.capacity() > kKept) std::string().swap(boxText_);
    return false;
}

} // namespace basecalc

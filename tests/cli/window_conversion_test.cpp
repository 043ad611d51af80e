// The conversion as the window's "=" does it: the result key on a new
// calculator, and the converter of --as-window, which learns of a refusal
// without the exception, line for line the same.

#include "cli/command_line.h"
#include "host/error_text.h"
#include "cli/window_conversion.h"
#include "numbers/errors.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace basecalc {
namespace {

constexpr NumberFormat kPoint{'.'};
constexpr NumberFormat kComma{','};

TEST(ConvertNumber, IsTheResultKeyOnANewCalculator) {
    EXPECT_EQ(ConvertNumber("FF", 3, 2, kPoint), "255");
    EXPECT_EQ(ConvertNumber("101,1", 0, 3, kPoint), "5,8");
    EXPECT_THROW(ConvertNumber("1,5", 2, 0, kPoint), EConvertError);
}

TEST(WindowConversion, TheHeaderExamples) {
    WindowConversion conversion(16, 10, kPoint);
    std::string text = "FF";
    std::string out = "kept ";
    std::string message;
    EXPECT_TRUE(conversion.Convert(text, out, message));
    EXPECT_EQ(out, "kept 255");
    text = "x";
    EXPECT_FALSE(conversion.Convert(text, out, message));
    EXPECT_EQ(out, "kept 255");
    EXPECT_EQ(message, "'x' is not a valid floating point value.");
}

// --as-window line for line: what "=" on a new calculator shows, or the error
// that "=" raises (and an empty line), over refusals of the reading, an
// overflow, a value too large to write, and texts that convert.
TEST(WindowConversion, TheConverterAgreesLineForLine) {
    const std::vector<std::string> texts = {
        "-",
        "+1",
        "x",
        "1x",
        "1,5",
        "1.5",
        "1E",
        "E5",
        "FF",
        "-0",
        ",",
        "101",
        "19",
        "0,1",
        "1E19",
        "2E308",
        "-2,5",
        "1E4933",
        std::string(4934, '9'),
        "1" + std::string(1024, '0'),
    };
    for (const NumberFormat format : {kPoint, kComma}) {
        for (const int from : {2, 8, 10, 16}) {
            for (const int to : {2, 8, 10, 16}) {
                std::string input;
                std::string expectedOut;
                std::string expectedErr;
                for (const std::string& text : texts) {
                    input += text + '\n';
                    try {
                        expectedOut +=
                            ConvertNumber(text, IndexOfRadix(from), IndexOfRadix(to), format) + '\n';
                    } catch (const CalcError& error) {
                        expectedOut += '\n';
                        expectedErr += "basecalc: " + BoxText(error.Message()) + '\n';
                    }
                }
                SCOPED_TRACE("from " + std::to_string(from) + " to " + std::to_string(to) + ", separator " +
                             format.decimalSeparator);
                std::istringstream in(input);
                std::ostringstream out;
                std::ostringstream err;
                CommandLine commandLine;
                commandLine.mode = CommandLine::Mode::Convert;
                commandLine.from = from;
                commandLine.to = to;
                commandLine.asWindow = true;
                RunCommandLine(commandLine, in, out, err, format);
                EXPECT_EQ(out.str(), expectedOut);
                EXPECT_EQ(err.str(), expectedErr);
            }
        }
    }
}

} // namespace
} // namespace basecalc

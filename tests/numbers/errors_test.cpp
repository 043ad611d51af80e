// The errors' messages: exact, NUL bytes kept, and held once however often
// the error is copied (a refused display of any length is quoted whole).

#include "numbers/errors.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using basecalc::CalcError;
using basecalc::EConvertError;

TEST(Errors, ConvertMessageQuotesTheWholeText) {
    const std::string text("1\0x", 3);
    const EConvertError error(text);
    EXPECT_EQ(error.Message(), std::string("'1\0x' is not a valid floating point value", 41));
    // what() is the same text as a C string, which ends at the NUL byte.
    EXPECT_STREQ(error.what(), "'1");
    EXPECT_STREQ(error.ClassName(), "EConvertError");
}

TEST(Errors, CopiesShareTheOneMessage) {
    const std::string display(1 << 20, '7');
    const EConvertError error(display);
    ASSERT_EQ(error.Message().size(), display.size() + std::strlen("'' is not a valid floating point value"));
    const EConvertError copy =
        error; // NOLINT(performance-unnecessary-copy-initialization): the copy is the test
    EXPECT_EQ(&copy.Message(), &error.Message());
    try {
        throw copy;
    } catch (const CalcError& caught) {
        EXPECT_EQ(&caught.Message(), &error.Message());
        EXPECT_STREQ(caught.ClassName(), "EConvertError");
    }
}

} // namespace

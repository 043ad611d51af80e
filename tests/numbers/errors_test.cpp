// The errors' messages: exact, NUL bytes kept, and held once however often
// the error is copied (a refused display of any length is quoted whole).

#include "numbers/errors.h"
#include "tests/support/outcome.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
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
    // NOLINTNEXTLINE(performance-unnecessary-copy-initialization): the copy is the test
    const EConvertError copy = error;
    EXPECT_EQ(&copy.Message(), &error.Message());
    try {
        throw copy;
    } catch (const CalcError& caught) {
        EXPECT_EQ(&caught.Message(), &error.Message());
        EXPECT_STREQ(caught.ClassName(), "EConvertError");
    }
}

// Each kind, thrown or built without a throw, is the one error with the one
// message; the message is appended after what the text already holds.
TEST(Errors, EachKindThrownOrAppendedIsTheSameError) {
    using basecalc::CalcErrorKind;
    namespace test = basecalc::test;
    struct Row {
        CalcErrorKind kind;
        std::string rejected;
        test::Failure expected;
    };
    const Row rows[] = {
        {CalcErrorKind::ConvertError, "1x", test::ConvertError("1x")},
        {CalcErrorKind::ConvertError, "", test::ConvertError("")},
        {CalcErrorKind::ConvertError, std::string("\0", 1), test::ConvertError(std::string("\0", 1))},
        {CalcErrorKind::Overflow, "ignored", test::OverflowError()},
        {CalcErrorKind::ZeroDivide, "", test::ZeroDivideError()},
        {CalcErrorKind::InvalidOp, "", test::InvalidOpError()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.expected.className + " " + row.expected.message);
        std::optional<test::Failure> thrown;
        try {
            basecalc::ThrowCalcError(row.kind, row.rejected);
        } catch (const CalcError& error) {
            thrown = test::FailureOf(error);
        }
        EXPECT_EQ(thrown, row.expected);
        EXPECT_EQ(test::FailureOf(row.kind, row.rejected), row.expected);
        std::string appended = "before: ";
        basecalc::AppendErrorMessage(appended, row.kind, row.rejected);
        EXPECT_EQ(appended, "before: " + row.expected.message);
    }
}

} // namespace

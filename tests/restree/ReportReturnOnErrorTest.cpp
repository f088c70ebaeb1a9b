// The trace of a failed result that the tree's owner side writes to the debugger output.

#include "source/c/ovhw/ReportReturnOnError.h"

#include <gtest/gtest.h>

#include <string>

namespace ovhw::test {
namespace {

TEST(ReportReturnOnError, NamesFileLineResultAndExpression) {
    struct Case {
        HRESULT result;
        int line;
        const char* expression;
        const char* report;
    };
    // The first "\n" is a line break in front of the name ovhw. Hexadecimal digits are not padded:
    // 0x0000ABCD is written as 0xABCD. A null expression leaves out the whole "; expr:" part.
    const Case cases[] = {
        {E_FAIL, 59, nullptr, "\novhw::ReportReturnOnError; \".\\source\\c\\ovhw\\ResTreeOwner\"(59): result:0x80004005\n"},
        {static_cast<HRESULT>(0x0000ABCD), 7, "a == b",
         "\novhw::ReportReturnOnError; \".\\source\\c\\ovhw\\ResTreeOwner\"(7): result:0xABCD; expr:\"a == b\"\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(std::string(c.report),
                  ReturnOnErrorReport(c.result, ".\\source\\c\\ovhw\\ResTreeOwner", c.line, c.expression).c_str());
        // The result comes back unchanged, so a caller can report it and return it in one
        // expression.
        EXPECT_EQ(c.result, ReportReturnOnError(c.result, ".\\source\\c\\ovhw\\ResTreeOwner", c.line, c.expression));
    }
}

} // namespace
} // namespace ovhw::test

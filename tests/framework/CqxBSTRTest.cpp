/*
 * Checks the BSTR holder: comparison, conversion, and who owns the string after assignment,
 * Receive and Detach. A holder without a string and one with an empty string are kept apart in
 * comparison, although both have length 0 and turn into empty text.
 */
#include "framework/CqxBSTR.h"
#include "support/StringText.h"
#include "support/TaskMemCheckedTest.h"

#include <gtest/gtest.h>

#include <string>

namespace framework_test {
namespace {

using qx::kfe::StringBase;
using qx::test::Text;

class CqxBSTRTest : public qx::test::TaskMemCheckedTest {};

// Builds a holder without a string for null, while L"" gives one that holds an empty string.
CqxBSTR Holding(const wchar_t* text) {
    CqxBSTR holder;
    if (text != nullptr) {
        holder = StringBase<wchar_t>(text);
    }
    return holder;
}

TEST_F(CqxBSTRTest, IsDifferentComparesExactlyAndTellsNullFromText) {
    struct Case {
        const wchar_t* a;
        const wchar_t* b;
        bool different;
    };
    const Case cases[] = {
        {nullptr, nullptr, false}, {nullptr, L"", true},   {L"", nullptr, true},    {L"", L"", false},
        {L"abc", L"abc", false},   {L"abc", L"ABC", true}, {L"abc", L"abcd", true}, {L"abcd", L"abc", true},
    };
    for (const Case& c : cases) {
        // The pair abc and abcd is tried both ways round, so a match over the shorter length alone
        // would be caught.
        EXPECT_EQ(c.different, Holding(c.a).IsDifferent(Holding(c.b)))
            << (c.a ? "text" : "null") << " / " << (c.b ? "text" : "null");
    }
}

TEST_F(CqxBSTRTest, AnEmptyHolderHasNoString) {
    CqxBSTR empty;
    EXPECT_EQ(nullptr, empty.Get());
    EXPECT_EQ(0u, empty.Length());
    EXPECT_EQ(L"", Text(empty.ToStringBase()));
    EXPECT_EQ("", Text(empty.ToNarrow()));
}

TEST_F(CqxBSTRTest, TheTextComesWholeOrUpToItsFirstNul) {
    CqxBSTR holder;
    *holder.Receive() = ::SysAllocStringLen(L"ab\0cd", 5);
    // The length stored with the BSTR counts, not the first NUL: all five units come back here,
    // and only the first two from the next call.
    EXPECT_EQ(std::wstring(L"ab\0cd", 5), Text(holder.ToStringBase()));
    EXPECT_EQ(L"ab", Text(holder.ToStringBase2()));
    EXPECT_EQ(L"", Text(CqxBSTR().ToStringBase2()));
}

TEST_F(CqxBSTRTest, ConvertsFromAndToTheAnsiCodePage) {
    CqxBSTR holder;
    holder.CopyFrom("Motor 1");
    ASSERT_NE(nullptr, holder.Get());
    EXPECT_EQ(std::wstring(L"Motor 1"), holder.Get());
    EXPECT_EQ(7u, holder.Length());
    EXPECT_EQ("Motor 1", Text(holder.ToNarrow()));

    holder.CopyFrom(nullptr);
    EXPECT_EQ(nullptr, holder.Get());
}

TEST_F(CqxBSTRTest, AssignmentReplacesTheStringAndDetachHandsItOver) {
    CqxBSTR holder(StringBase<wchar_t>(L"first"));
    holder = StringBase<wchar_t>(L"second");
    EXPECT_EQ(L"second", Text(holder.ToStringBase()));

    BSTR detached = holder.Detach();
    EXPECT_EQ(nullptr, holder.Get());
    EXPECT_EQ(std::wstring(L"second"), detached);
    *holder.Receive() = detached;
    // Storing the detached string through Receive made the holder its owner again, so the test
    // does not free it.
    EXPECT_EQ(6u, holder.Length());
}

TEST_F(CqxBSTRTest, ARefusedAllocationLeavesTheHolderAsItWas) {
    CqxBSTR holder(StringBase<wchar_t>(L"kept"));
    // Built before the refusal begins, so that the assignment alone has to cope with it.
    const StringBase<wchar_t> replacement(L"replacement");
    spy_->Refuse(1);
    EXPECT_THROW(holder = replacement, std::bad_alloc);
    spy_->Refuse(0);
    EXPECT_EQ(L"kept", Text(holder.ToStringBase()));
}

} // namespace
} // namespace framework_test

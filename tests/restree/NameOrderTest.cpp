#include "source/c/ovhw/NameOrder.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

using ovhw::NameOrder;
using ovhw::Text;

namespace {

bool LocaleLess(const std::wstring& a, const std::wstring& b) {
    return ::CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.c_str(), -1, b.c_str(), -1) == CSTR_LESS_THAN;
}

// Every answer, the first from the locale and each later one from the kept answers, is the
// locale's, in both directions of each pair and after the table has started again.
TEST(NameOrder, AnswersAsTheLocaleDoesFirstAndAgain) {
    const std::vector<std::wstring> names = {L"_b",  L"a-c",    L"ab",   L"AB",   L"Zähler", L"zeta", L"ß",
                                             L"ss", L"Offset", L"ofs",  L"10",   L"9",      L"",     L"a"};
    NameOrder order;
    for (int round = 0; round < 2; ++round) {
        for (const std::wstring& a : names) {
            for (const std::wstring& b : names) {
                EXPECT_EQ(LocaleLess(a, b), order.less(Text(a.c_str()), Text(b.c_str()))) << a << L" " << b;
            }
        }
    }
    // Far more pairs than the table keeps.
    for (unsigned n = 0; n < 20000; ++n) {
        const std::wstring a = L"n" + std::to_wstring(n);
        const std::wstring b = L"N" + std::to_wstring(n * 7 % 1000);
        ASSERT_EQ(LocaleLess(a, b), order.less(Text(a.c_str()), Text(b.c_str()))) << a << L" " << b;
    }
    for (const std::wstring& a : names) {
        for (const std::wstring& b : names) {
            EXPECT_EQ(LocaleLess(a, b), order.less(Text(a.c_str()), Text(b.c_str()))) << a << L" " << b;
        }
    }
}

} // namespace

/*
 * Checks that a BSTR reports its length without the terminator, and that null has length 0 and can
 * be freed.
 */
#include "qx/kfe/osdep/SystemString.h"

#include <gtest/gtest.h>

#include <string>

namespace {

namespace osdep = qx::kfe::osdep;

TEST(SystemStringTest, SystemStringsKeepTheirLengthAndAreFreedByTheirOwner) {
    const osdep::UniqueBSTR text(osdep::AllocBSTR(L"Quorvex"));
    ASSERT_TRUE(text);
    EXPECT_EQ(7u, osdep::BSTRLength(text.Get()));
    EXPECT_EQ(std::wstring(L"Quorvex"), std::wstring(text.Get()));
    EXPECT_EQ(0u, osdep::BSTRLength(nullptr));

    const osdep::UniqueBSTR empty(osdep::AllocBSTR(L""));
    ASSERT_TRUE(empty);
    EXPECT_EQ(0u, osdep::BSTRLength(empty.Get()));
    // Null gives null, whereas the empty literal gives a BSTR of length 0.
    EXPECT_EQ(nullptr, osdep::AllocBSTR(nullptr));
    osdep::FreeBSTR(nullptr);
}

} // namespace

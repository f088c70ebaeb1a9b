// The provider helper's tables: chassis module kinds, the accepted module product codes, and
// the folder of the host program files.

#include "provider/CProviderHelper.h"
#include "support/StringText.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <set>
#include <string>

namespace provider_test {
namespace {

using qx::ecat::configurator::ov::CProviderHelper;

// The top bit of an HRESULT marks a failure. Written as a literal the number is an unsigned value
// too large for the signed 32-bit type, so the cast is needed, and the result is negative as
// FAILED() expects.
constexpr HRESULT kUnknownModuleCode = static_cast<HRESULT>(0x80054402);

// The defaults describe an ordinary module with direction 0, so a table row names just what it
// changes. The empty braces zero the remaining fields of the record.
ChassisPDORecord Slot(std::uint32_t code, std::uint8_t direction = 0, std::uint8_t special = 0,
                      std::uint8_t specialKind = 0, std::uint16_t value16 = 0, std::uint32_t value32 = 0) {
    ChassisPDORecord record{};
    record.moduleCode = code;
    record.direction = direction;
    record.specialModule = special;
    record.specialKind = specialKind;
    record.value16 = value16;
    record.value32 = value32;
    return record;
}

TEST(CProviderHelperTest, ModuleKindOfASlotRecord) {
    // The code picks the kind, and a direction of 0 gives flag 1, anything else 0. A special
    // module replaces the kind by 11 or 12 and passes its two values through. In the last row code
    // 5 alone would give 8, but the special mark with second kind 0 makes it 12, direction 1 gives
    // flag 0, and 0x0102 and 7 come out unchanged.
    const struct {
        const char* what;
        ChassisPDORecord record;
        std::uint32_t kind;
        std::uint32_t flag;
        std::uint32_t value16;
        std::uint32_t value32;
    } cases[] = {
        {"code 1", Slot(1), 0, 1, 0, 0},
        {"code 2", Slot(2), 4, 1, 0, 0},
        {"code 3", Slot(3), 3, 1, 0, 0},
        {"code 4", Slot(4), 2, 1, 0, 0},
        {"code 5", Slot(5), 8, 1, 0, 0},
        {"code 6", Slot(6), 7, 1, 0, 0},
        {"code 7", Slot(7), 6, 1, 0, 0},
        {"code 21", Slot(21), 1, 1, 0, 0},
        {"code 27", Slot(27), 5, 1, 0, 0},
        {"other direction", Slot(21, 1), 1, 0, 0, 0},
        {"any non-zero direction", Slot(21, 0x80), 1, 0, 0, 0},
        // The values of an ordinary module are not read.
        {"values of an ordinary module", Slot(3, 0, 0, 1, 0x1234, 0x89ABCDEF), 3, 1, 0, 0},
        {"special module of the first kind", Slot(21, 0, 1, 1, 0xFFFF, 0x89ABCDEF), 11, 1, 0xFFFF, 0x89ABCDEF},
        {"special module of the second kind", Slot(5, 1, 1, 0, 0x0102, 7), 12, 0, 0x0102, 7},
    };
    const CProviderHelper& helper = CProviderHelper::Instance();
    for (const auto& c : cases) {
        // No row expects 99, so an out that was not written fails its check.
        std::uint32_t kind = 99;
        std::uint32_t flag = 99;
        std::uint32_t value16 = 99;
        std::uint32_t value32 = 99;
        ASSERT_EQ(S_OK, helper.ModuleKindOf(c.record, &kind, &flag, &value16, &value32)) << c.what;
        EXPECT_EQ(c.kind, kind) << c.what;
        EXPECT_EQ(c.flag, flag) << c.what;
        EXPECT_EQ(c.value16, value16) << c.what;
        EXPECT_EQ(c.value32, value32) << c.what;
    }
}

TEST(CProviderHelperTest, UnknownModuleCodeWritesNothing) {
    const CProviderHelper& helper = CProviderHelper::Instance();
    // A special module still needs a code the chassis knows.
    for (const ChassisPDORecord& record : {Slot(8), Slot(0), Slot(22), Slot(8, 0, 1, 1, 5, 5)}) {
        std::uint32_t kind = 99;
        std::uint32_t flag = 99;
        std::uint32_t value16 = 99;
        std::uint32_t value32 = 99;
        EXPECT_EQ(kUnknownModuleCode, helper.ModuleKindOf(record, &kind, &flag, &value16, &value32))
            << record.moduleCode;
        EXPECT_EQ(99u, kind);
        EXPECT_EQ(99u, flag);
        EXPECT_EQ(99u, value16);
        EXPECT_EQ(99u, value32);
    }
    std::uint32_t out = 0;
    // Code 21 is a known one, so the null pointer is the reason for the failure. One variable can
    // serve the other three outs because their values are not looked at.
    EXPECT_EQ(E_POINTER, helper.ModuleKindOf(Slot(21), nullptr, &out, &out, &out));
}

TEST(CProviderHelperTest, SixtySevenDistinctModuleProductCodes) {
    const std::vector<std::uint32_t>& codes = CProviderHelper::Instance().GetModuleProductCodes();
    // The chassis item's list of supported modules is tested for the same 67 entries, so a change
    // to this table has to be carried into that test too.
    EXPECT_EQ(67u, codes.size());
    // A set drops repeats, so the sizes agree only if each code occurs once.
    EXPECT_EQ(codes.size(), std::set<std::uint32_t>(codes.begin(), codes.end()).size()) << "a code is listed twice";
}

// A test process has no module handle of its own: the module's folder is the executable's.
TEST(CProviderHelperTest, ComponentFolderLiesBesideTheModule) {
    wchar_t path[MAX_PATH] = {};
    // A null handle asks for the path of the running executable. The result is the length, and 0
    // means failure.
    ASSERT_NE(0u, ::GetModuleFileNameW(nullptr, path, MAX_PATH));
    std::wstring expected(path);
    // The erase takes the last backslash with it, and the suffix brings its own: D:\bin\tests.exe
    // becomes D:\bin and then D:\bin\paxumecat.
    expected.erase(expected.find_last_of(L'\\'));
    expected += L"\\paxumecat";
    EXPECT_EQ(expected, qx::test::Text(CProviderHelper::Instance().GetComponentDir()));
}

} // namespace
} // namespace provider_test

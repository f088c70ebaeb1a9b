// What the create-new wizards make of the device-description manager's catalog records: the
// device labels the user reads, and the count-then-fill lists that never trust a count past the
// room reserved for it.

#include "discovery/CSlaveItemCreateNew.h"
#include "discovery/CatalogList.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cwchar>
#include <string>
#include <vector>

namespace {

using qx::ecat::configurator::ov::CSlaveItemCreateNew;
using qx::ecat::configurator::ov::FetchCatalogList;

// The record starts zeroed and at most 511 characters go into the 512-character name, so a
// terminator always remains.
DDDeviceRecord Device(const wchar_t* name, const wchar_t* typeName, std::uint32_t revision) {
    DDDeviceRecord device{};
    std::wcsncpy(device.name, name, 511);
    std::wcsncpy(device.typeName, typeName, 255);
    device.revisionNumber = revision;
    return device;
}

TEST(WizardCatalogTest, ADeviceIsLabelledByNameTypeAndHexadecimalRevision) {
    const struct {
        DDDeviceRecord device;
        const wchar_t* label;
    } cases[] = {
        {Device(L"Coupler", L"T1", 0x110000), L"Coupler (T1-110000)"},
        {Device(L"Drive", L"OM-300", 0x0002000A), L"Drive (OM-300-2000A)"},
        {Device(L"Terminal", L"VF-D04", 0), L"Terminal (VF-D04-0)"},
        {Device(L"", L"", 0xFFFFFFFF), L" (-FFFFFFFF)"},
    };
    // The revision is printed in upper case without leading zeros: 0x0002000A becomes 2000A, and
    // zero becomes a single 0. Empty texts keep the punctuation, so a label may begin with a
    // space.
    for (const auto& c : cases) {
        EXPECT_EQ(std::wstring(c.label), CSlaveItemCreateNew::FormatDeviceLabel(c.device).c_str());
    }
}

TEST(WizardCatalogTest, AFullFieldWithoutItsTerminatorEndsAtTheFieldsEnd) {
    DDDeviceRecord device = Device(L"", L"T", 1);
    // Overwrites the last element too, so only the field's length can end the name.
    std::wmemset(device.name, L'N', 512);
    EXPECT_EQ(std::wstring(512, L'N') + L" (T-1)", CSlaveItemCreateNew::FormatDeviceLabel(device).c_str());
}

// A manager stand-in that has `held` records and reports `reported` of them written.
struct ListedRecords {
    std::uint32_t held;
    std::uint32_t reported;
    std::vector<std::uint32_t> capacities;

    std::int32_t operator()(std::uint32_t capacity, std::uint32_t* buffer, std::uint32_t* count) {
        // Noted before the branch, so the counting call appears in the list as well, with capacity
        // 0.
        capacities.push_back(capacity);
        // A null buffer marks the counting call, which tells the true number held.
        if (buffer == nullptr) {
            *count = held;
            return 0;
        }
        // Writes 100, 101 and so on, within both the room given and the records held, whatever
        // count is reported afterwards.
        for (std::uint32_t i = 0; i < capacity && i < held; ++i) {
            buffer[i] = 100 + i;
        }
        *count = reported;
        return 0;
    }
};

// The result takes the smaller of room and report: with 2 counted and 9 reported it has two
// records, with 3 counted and 2 reported it also has two. A count of zero ends the work after the
// first call.
TEST(WizardCatalogTest, AListIsCountedThenFilledAndCappedToItsRoom) {
    const struct {
        const char* what;
        std::uint32_t held;
        std::uint32_t reported;
        std::vector<std::uint32_t> records;
        std::vector<std::uint32_t> capacities;
    } cases[] = {
        {"an empty list is not fetched", 0, 0, {}, {0}},
        {"three records", 3, 3, {100, 101, 102}, {0, 3}},
        {"fewer written than counted", 3, 2, {100, 101}, {0, 3}},
        {"more reported than there was room for", 2, 9, {100, 101}, {0, 2}},
    };
    for (const auto& c : cases) {
        ListedRecords manager{c.held, c.reported, {}};
        const std::vector<std::uint32_t> records = FetchCatalogList<std::uint32_t>(
            [&](std::uint32_t capacity, std::uint32_t* buffer, std::uint32_t* count) {
                // The wrapper refers to manager, so the capacities gathered during the fetch can
                // still be read here afterwards.
                return manager(capacity, buffer, count);
            });
        EXPECT_EQ(c.records, records) << c.what;
        EXPECT_EQ(c.capacities, manager.capacities) << c.what;
    }
}

} // namespace

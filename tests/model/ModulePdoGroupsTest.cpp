#include "model/LogicResult.h"
#include "model/ModulePdoGroups.h"
#include "FakeProfileSection.h"

#include <ddm/DeviceDescriptionManager.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace qx::ecat::configurator::logic;
using namespace qx::test::model;

namespace {

// A slots section that answers from its own groups, can fail the call that fills the buffer and
// can report another count than it wrote there. It never writes past the capacity it is given.
class FakeSlotsSection final : public FakeProfileSection {
public:
    std::vector<ModulePdoGroupRecord> groups;
    std::int32_t recordsResult = kDDOk;
    bool inflate = false;
    std::uint32_t reportedCount = 0;

    int32_t QX_DDM_CALL GetModulePdoGroups(uint32_t capacity, ModulePdoGroupRecord* buffer,
                                           uint32_t* count) override {
        if (buffer == nullptr) {
            *count = static_cast<uint32_t>(groups.size());
            return kDDOk;
        }
        if (recordsResult != kDDOk) {
            return recordsResult;
        }
        const std::uint32_t written = std::min<std::uint32_t>(capacity, static_cast<uint32_t>(groups.size()));
        std::copy(groups.begin(), groups.begin() + written, buffer);
        *count = inflate ? reportedCount : written;
        return kDDOk;
    }
};

const std::vector<ModulePdoGroupRecord> kTwoGroups = {{1, 0x1600, 0x1A00}, {2, 0x1610, 0x1A10}};

} // namespace

TEST(ModulePdoGroups, TheSecondCountIsBelievedOnlyWithinTheRoomReserved) {
    struct Case {
        std::uint32_t reported;
        std::size_t expected;
    };
    // Room for two groups: an inflated count reads no further, a smaller one takes fewer.
    const Case cases[] = {{1000, 2}, {0xFFFFFFFF, 2}, {3, 2}, {1, 1}, {0, 0}};
    for (const Case& c : cases) {
        FakeSlotsSection section;
        section.groups = kTwoGroups;
        section.inflate = true;
        section.reportedCount = c.reported;
        std::vector<ModulePdoGroupRecord> groups(5);
        ASSERT_EQ(LogicOk, ReadModulePdoGroups(section, groups)) << c.reported;
        ASSERT_EQ(c.expected, groups.size()) << c.reported;
        if (c.expected == 2) {
            EXPECT_EQ(2u, groups[1].alignment);
            EXPECT_EQ(0x1610, groups[1].rxPdo);
            EXPECT_EQ(0x1A10, groups[1].txPdo);
        }
    }
}

TEST(ModulePdoGroups, AFailedReadLeavesNoGroups) {
    FakeSlotsSection section;
    section.groups = kTwoGroups;
    section.recordsResult = kDDOutOfMemory;
    std::vector<ModulePdoGroupRecord> groups(kTwoGroups);
    EXPECT_EQ(kDDOutOfMemory, ReadModulePdoGroups(section, groups));
    EXPECT_TRUE(groups.empty());
}

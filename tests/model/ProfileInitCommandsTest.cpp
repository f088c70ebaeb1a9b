/*
 * These tests run ReadProfileInitCommands against a fake section whose records, result codes and
 * reported count each test sets. The reader first asks for the count with a null buffer, then
 * calls again with a buffer to be filled, and the fake counts the two kinds of call separately.
 * Most lists handed to the reader start with one stale command, so a test can tell whether the old
 * content was replaced, cleared or left alone.
 */
#include "model/LogicResult.h"
#include "model/ProfileInitCommands.h"
#include "FakeProfileSection.h"
#include "InitCmdText.h"
#include "TestLogicItem.h"

#include <ddm/DeviceDescriptionManager.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace qx::ecat::configurator::logic;
using namespace qx::test::model;

namespace {

// An init-command section that answers from its own records and can be told to fail a call or
// to report another count than it wrote. It never writes past the capacity it is given.
class FakeInitCommandSection final : public FakeProfileSection {
public:
    std::vector<ProfileInitCommandRecord> records;
    std::int32_t countResult = kDDOk;
    std::int32_t recordsResult = kDDOk;
    // Reported by the call that fills the buffer, instead of the number written.
    bool inflate = false;
    std::uint32_t reportedCount = 0;
    int countCalls = 0;
    int fillCalls = 0;

    // A null buffer selects the counting call and any other buffer the filling call, so
    // countResult and recordsResult can fail the two steps independently. With two records and a
    // capacity of 2, the first call reports 2 and the second copies 2.
    int32_t QX_DDM_CALL GetInitCommands(uint32_t capacity, ProfileInitCommandRecord* buffer,
                                        uint32_t* count) override {
        if (buffer == nullptr) {
            ++countCalls;
            *count = static_cast<uint32_t>(records.size());
            return countResult;
        }
        ++fillCalls;
        // A failing fill leaves both buffer and count untouched, so the caller can rely on
        // neither.
        if (recordsResult != kDDOk) {
            return recordsResult;
        }
        // The copy is bounded by the smaller of capacity and record count. Only the number
        // reported afterwards can be inflated, so an exaggerated count never comes with extra data
        // behind it.
        const std::uint32_t written = std::min<std::uint32_t>(capacity, static_cast<uint32_t>(records.size()));
        std::copy(records.begin(), records.begin() + written, buffer);
        *count = inflate ? reportedCount : written;
        return kDDOk;
    }
};

ProfileInitCommandRecord Record(std::uint32_t transition, std::uint16_t index, std::uint8_t subIndex,
                                const wchar_t* data, const wchar_t* comment, std::uint8_t dependsOnSlot) {
    ProfileInitCommandRecord record;
    // Zeroing the whole record first gives the last unit of each text array a NUL, which the
    // bounded copies below never reach.
    std::memset(&record, 0, sizeof record);
    record.transition = transition;
    record.objectIndex = index;
    record.objectSubIndex = subIndex;
    record.dependsOnSlot = dependsOnSlot;
    // At most 255 of the 256 units are written, so a longer text is cut and still ends in the
    // zeroed last unit. The comment array works the same way with 2047 of 2048.
    std::wcsncpy(record.data, data, 255);
    std::wcsncpy(record.comment, comment, 2047);
    return record;
}

// The marker command makes an untouched list distinguishable from an emptied or refilled one.
std::vector<InitCmd> Stale() {
    InitCmd command;
    command.Data = L"stale";
    return {command};
}

} // namespace

TEST(ProfileInitCommands, RecordsBecomeCommandsInOrderAndUnknownTransitionsStayEmpty) {
    FakeInitCommandSection section;
    section.records = {
        Record(1, 0x8000, 1, L"0100", L"Filter <on>", 0),
        Record(5, 0x1C12, 0, L"", L"clear", 2),
        Record(6, 0x7000, 3, L"dropped", L"dropped", 1),
        Record(2, 1, 2, L"a", L"", 0),
        Record(3, 3, 4, L"b", L"", 0),
        Record(4, 5, 6, L"c", L"", 0),
        Record(0, 9, 9, L"dropped", L"", 1),
    };
    std::vector<InitCmd> commands = Stale();
    ASSERT_EQ(LogicOk, ReadProfileInitCommands(section, commands));
    // Transitions 1 to 5 are described as 2>4, 4>8, 4>2, 8>2 and 8>4. Transitions 6 and 0 keep
    // their place in the list but yield a blank command: index, texts and slot dependency are all
    // dropped, although the records set them. Indices print in decimal, so 0x8000 shows as 32768
    // and 0x1C12 as 7186, and a dependsOnSlot of 2 shows as "slot" where 0 shows as "-".
    EXPECT_EQ((std::vector<std::wstring>{L"2>4 32768:1 [0100] [Filter <on>] -", L"8>4 7186:0 [] [clear] slot",
                                         L"0>0 0:0 [] [] -", L"4>8 1:2 [a] [] -", L"4>2 3:4 [b] [] -",
                                         L"8>2 5:6 [c] [] -", L"0>0 0:0 [] [] -"}),
              Describe(commands));
}

TEST(ProfileInitCommands, TextsWithoutTheirNulEndAtTheirField) {
    FakeInitCommandSection section;
    ProfileInitCommandRecord record = Record(1, 1, 1, L"", L"", 0);
    // Overwriting the whole array removes the terminator that Record left, so the reader has to
    // stop at the array's size: 256 units for the data and 2048 for the comment.
    std::fill(std::begin(record.data), std::end(record.data), L'd');
    std::fill(std::begin(record.comment), std::end(record.comment), L'c');
    section.records = {record};
    std::vector<InitCmd> commands;
    ASSERT_EQ(LogicOk, ReadProfileInitCommands(section, commands));
    ASSERT_EQ(1u, commands.size());
    EXPECT_EQ(std::wstring(256, L'd'), Exact(commands[0].Data));
    EXPECT_EQ(std::wstring(2048, L'c'), Exact(commands[0].Comment));
}

TEST(ProfileInitCommands, ASectionWithoutCommandsEmptiesTheListWithoutAskingForRecords) {
    FakeInitCommandSection section;
    std::vector<InitCmd> commands = Stale();
    ASSERT_EQ(LogicOk, ReadProfileInitCommands(section, commands));
    EXPECT_TRUE(commands.empty());
    EXPECT_EQ(1, section.countCalls);
    EXPECT_EQ(0, section.fillCalls);
}

TEST(ProfileInitCommands, AFailingCallIsAFailureAndChangesNothing) {
    struct Case {
        const char* label;
        std::int32_t countResult;
        std::int32_t recordsResult;
    };
    const Case cases[] = {
        {"count", kDDInvalidArgument, kDDOk},
        {"records", kDDOk, kDDOutOfMemory},
    };
    for (const Case& c : cases) {
        FakeInitCommandSection section;
        section.records = {Record(1, 1, 1, L"new", L"", 0)};
        section.countResult = c.countResult;
        section.recordsResult = c.recordsResult;
        std::vector<InitCmd> commands = Stale();
        // Each case fails exactly one of the two calls, so the expression picks that code, which
        // must come back unchanged.
        EXPECT_EQ(c.countResult != kDDOk ? c.countResult : c.recordsResult,
                  ReadProfileInitCommands(section, commands))
            << c.label;
        // Even when the count succeeded and only the fill failed, the list must still hold the
        // stale command, so the reader may not clear it before both calls have succeeded.
        EXPECT_EQ(Describe(Stale()), Describe(commands)) << c.label;
    }
}

TEST(ProfileInitCommands, TheSecondCountIsBelievedOnlyWithinTheRoomReserved) {
    struct Case {
        std::uint32_t reported;
        std::size_t expected;
    };
    // Room for two records: an inflated count reads no further, a smaller one takes fewer.
    const Case cases[] = {{1000, 2}, {0xFFFFFFFF, 2}, {3, 2}, {1, 1}, {0, 0}};
    // With two records, a reported 1000 or 0xFFFFFFFF is limited to the 2 that were reserved,
    // while a reported 1 drops the second record and 0 gives an empty list with LogicOk.
    for (const Case& c : cases) {
        FakeInitCommandSection section;
        section.records = {Record(1, 1, 0, L"first", L"", 0), Record(2, 2, 0, L"second", L"", 0)};
        section.inflate = true;
        section.reportedCount = c.reported;
        std::vector<InitCmd> commands = Stale();
        ASSERT_EQ(LogicOk, ReadProfileInitCommands(section, commands)) << c.reported;
        ASSERT_EQ(c.expected, commands.size()) << c.reported;
        // The second element exists only in the cases that expect two commands, so the index is
        // guarded.
        if (c.expected == 2) {
            EXPECT_EQ(L"second", Exact(commands[1].Data));
        }
    }
}

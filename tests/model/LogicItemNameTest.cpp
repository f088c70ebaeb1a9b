/*
 * Exercises the naming rules of logic items through TestLogicItem: validating a name, setting it,
 * making it unique, proposing a default and renaming. The tests put a parent on the stack and give
 * it heap-allocated children, which the parent owns and deletes, so no test frees them. Validation
 * checks a name against fixed rules and against the siblings. SetName obeys that verdict,
 * SetNameUnique appends a number when a sibling is in the way, and Rename makes the sibling move
 * instead.
 */
#include "model/LogicResult.h"
#include "TestLogicItem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qx::ecat::configurator::logic;
using namespace qx::test::model;

namespace {

std::wstring Repeat(const std::wstring& piece, std::size_t times) {
    std::wstring text;
    for (std::size_t i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

// base, then base followed by each number from first to last.
std::vector<std::wstring> Numbered(const std::wstring& base, int first, int last) {
    // The bare base comes first, so a call with 2 and 10 gives ten names: the base, then the base
    // with 2 up to 10.
    std::vector<std::wstring> names{base};
    for (int number = first; number <= last; ++number) {
        names.push_back(base + std::to_wstring(number));
    }
    return names;
}

struct NameCase {
    const char* label;
    std::wstring name;
    std::int32_t expected;
};

} // namespace

TEST(LogicItemName, ValidateNameFollowsTheRulesInTheirOrder) {
    const std::wstring euro = L"\x20AC";           // three UTF-8 bytes
    // Standard UTF-8 would take four bytes for this pair. At six bytes, 33 pairs make 198, so two
    // more letters fill the limit and a third breaks it; at four bytes both table entries would
    // pass.
    const std::wstring pair = L"\xD83D\xDE00";     // each unit on its own: six bytes
    // The limit of 200 bytes is inclusive: 66 euro signs and two letters are 198 + 2 = 200 and
    // pass, while 67 signs are 201 and fail. A name that breaks two rules reports the earlier one,
    // so 200 letters and a bar count as too long.
    const std::vector<NameCase> cases = {
        {"empty", L"", NameEmpty},
        {"plain", L"Device", NameValid},
        {"200 ASCII bytes", Repeat(L"a", 200), NameValid},
        {"201 ASCII bytes", Repeat(L"a", 201), NameTooLong},
        {"201 bytes with a bar: length decides first", Repeat(L"a", 200) + L"|", NameTooLong},
        {"200 bytes of three-byte units", Repeat(euro, 66) + L"ab", NameValid},
        {"201 bytes of three-byte units", Repeat(euro, 67), NameTooLong},
        {"a three-byte unit that crosses 200 bytes", Repeat(L"a", 199) + euro, NameTooLong},
        {"a two-byte unit after 200 bytes", Repeat(L"a", 200) + L"\x00E9", NameTooLong},
        {"surrogate pairs count six bytes", Repeat(pair, 33) + L"ab", NameValid},
        {"surrogate pairs past 200 bytes", Repeat(pair, 33) + L"abc", NameTooLong},
        {"vertical bar", L"a|b", NameHasInvalidCharacter},
        {"full stop", L"Mod.1", NameHasInvalidCharacter},
        {"colon", L"a:b", NameHasInvalidCharacter},
        {"less-than", L"a<b", NameHasInvalidCharacter},
        {"greater-than", L"a>b", NameHasInvalidCharacter},
        {"ampersand", L"a&b", NameHasInvalidCharacter},
        {"slash", L"a/b", NameHasInvalidCharacter},
        {"apostrophe", L"a'b", NameHasInvalidCharacter},
        {"double quote", L"a\"b", NameHasInvalidCharacter},
        {"backslash", L"a\\b", NameHasInvalidCharacter},
        {"other punctuation is allowed", L"a-b_c (d) #1", NameValid},
    };
    // The item has no parent, so the sibling rule cannot influence these results.
    TestLogicItem item;
    for (const NameCase& test : cases) {
        EXPECT_EQ(test.expected, item.ValidateName(W(test.name))) << test.label;
    }
}

TEST(LogicItemName, SiblingsAreComparedWithoutRegardToCaseAndNeverWithTheItemItself) {
    TestLogicItem parent(nullptr, L"Master");
    TestLogicItem* device = new TestLogicItem(&parent, L"Device");
    TestLogicItem* other = new TestLogicItem(&parent, L"Other");

    EXPECT_EQ(NameTaken, other->ValidateName(L"device"));
    EXPECT_EQ(NameTaken, other->ValidateName(L"DEVICE"));
    // An item may change the case of its own name; comparing it with itself would refuse this.
    EXPECT_EQ(NameValid, device->ValidateName(L"device"));
    EXPECT_EQ(NameValid, other->ValidateName(L"Device2"));

    // Without a parent there are no siblings to collide with.
    TestLogicItem lone(nullptr, L"Device");
    EXPECT_EQ(NameValid, lone.ValidateName(L"Device"));
}

TEST(LogicItemName, SetNameKeepsTheNameWhenTheRulesRefuse) {
    TestLogicItem parent(nullptr, L"Master");
    new TestLogicItem(&parent, L"Device");
    TestLogicItem* item = new TestLogicItem(&parent, L"Item");

    EXPECT_EQ(NameTaken, item->SetName(L"DEVICE"));
    EXPECT_EQ(NameHasInvalidCharacter, item->SetName(L"a.b"));
    EXPECT_EQ(NameEmpty, item->SetName(L""));
    EXPECT_EQ(NameTooLong, item->SetName(W(Repeat(L"x", 201))));
    // One check covers all four refusals: had an earlier call changed the name, the later refusals
    // would have left that wrong name in place.
    EXPECT_EQ(L"Item", Exact(item->GetName()));

    EXPECT_EQ(NameValid, item->SetName(L"Renamed"));
    EXPECT_EQ(L"Renamed", Exact(item->GetName()));
}

TEST(LogicItemName, SetNameUniqueNumbersANameThatASiblingHolds) {
    // The siblings are created in the order given, before the item under test. The expected text
    // is the name held after the call, which is still Start where the request is refused.
    struct UniqueCase {
        const char* label;
        std::vector<std::wstring> siblings;
        std::wstring requested;
        std::int32_t result;
        std::wstring expected;
    };
    const std::wstring long199 = Repeat(L"n", 199);
    const std::wstring long200 = Repeat(L"n", 200);
    // Candidates count up from 2 and the first free one wins, so a gap is filled: with 2, 4 and 5
    // held, the result is 3. The search also ends at the first candidate over 200 bytes, free or
    // not. After 199 letters, the suffixes 2 to 9 give 200 bytes and are all held; 10 gives 201
    // and is set, which leaves two siblings with one name.
    const std::vector<UniqueCase> cases = {
        {"free name", {L"Other"}, L"Device", NameValid, L"Device"},
        {"taken name gets 2", {L"Device"}, L"Device", NameValid, L"Device2"},
        {"taken in other case", {L"DEVICE"}, L"Device", NameValid, L"Device2"},
        {"2 taken in any case gets 3", {L"Device", L"device2"}, L"Device", NameValid, L"Device3"},
        {"no separator before the number", {L"Device", L"Device 2"}, L"Device", NameValid, L"Device2"},
        {"199 bytes taken: 200-byte candidate", {long199}, long199, NameValid, long199 + L"2"},
        {"200 bytes taken: the 201-byte candidate is set", {long200}, long200, NameValid, long200 + L"2"},
        {"numbers held out of order, with a gap", {L"Device", L"Device4", L"Device2", L"Device5"}, L"Device",
         NameValid, L"Device3"},
        {"numbers held in other cases", {L"DEVICE", L"dEvIcE2", L"DEVICE3"}, L"Device", NameValid, L"Device4"},
        {"names that are no numbered candidate hold no number",
         {L"Device", L"Device02", L"Device2a", L"Device2 ", L"Devices2", L"Dev1ce2", L"Device99999999999999999999"},
         L"Device", NameValid, L"Device2"},
        {"the first candidate past 200 bytes is set although a sibling holds it", Numbered(long199, 2, 10),
         long199, NameValid, long199 + L"10"},
        {"too long but free is set as it is", {}, long200 + L"x", NameValid, long200 + L"x"},
        {"forbidden character refused", {}, L"a|b", NameHasInvalidCharacter, L"Start"},
        {"empty refused", {}, L"", NameEmpty, L"Start"},
    };
    for (const UniqueCase& test : cases) {
        // A fresh parent for each case keeps the siblings of one case from colliding with the
        // next.
        TestLogicItem parent(nullptr, L"Master");
        for (const std::wstring& sibling : test.siblings) {
            new TestLogicItem(&parent, W(sibling).c_str());
        }
        TestLogicItem* item = new TestLogicItem(&parent, L"Start");
        EXPECT_EQ(test.result, item->SetNameUnique(W(test.requested))) << test.label;
        EXPECT_EQ(test.expected, Exact(item->GetName())) << test.label;
    }
}

TEST(LogicItemName, ManyDefaultNamedSiblingsAreNumberedInTurnAndAFreedNumberIsTakenAgain) {
    TestLogicItem parent(nullptr, L"Master");
    for (int index = 1; index <= 300; ++index) {
        TestLogicItem* const item = new TestLogicItem(&parent);
        ASSERT_EQ(NameValid, item->SetNameUnique(L"Device"));
        // The first item takes the bare name and the second becomes Device2, so the number 1 does
        // not appear.
        ASSERT_EQ(index == 1 ? L"Device" : L"Device" + std::to_wstring(index), Exact(item->GetName()));
    }
    parent.RemoveChild(parent.FindChildByName(L"Device150"));
    parent.RemoveChild(parent.FindChildByName(L"Device"));

    TestLogicItem* const refill = new TestLogicItem(&parent);
    EXPECT_EQ(NameValid, refill->SetNameUnique(L"Device"));
    EXPECT_EQ(L"Device", Exact(refill->GetName()));
    TestLogicItem* const next = new TestLogicItem(&parent);
    // The request collides with Device, which the refill now holds, and 2 to 149 are still in use,
    // so the freed 150 is the first gap. The result keeps the capitals of the request.
    EXPECT_EQ(NameValid, next->SetNameUnique(L"DEVICE"));
    EXPECT_EQ(L"DEVICE150", Exact(next->GetName()));
}

TEST(LogicItemName, NextDefaultNameIsTheFirstFreeNumberFromTwo) {
    // The third constructor argument is the default name; without a parent it comes back
    // unnumbered.
    TestLogicItem lone(nullptr, L"Alone", L"EtherCAT Master");
    EXPECT_EQ(L"EtherCAT Master", Exact(lone.GetNextDefaultName()));

    TestLogicItem parent(nullptr, L"Target");
    // No sibling holds the bare default name, yet the answer is numbered, because under a parent
    // the search starts at 2. The numbers 2, 3 and 5 are held, 3 in another case, which leaves 4.
    TestLogicItem* first = new TestLogicItem(&parent, L"EtherCAT Master2", L"EtherCAT Master");
    new TestLogicItem(&parent, L"ETHERCAT MASTER3", L"EtherCAT Master");
    new TestLogicItem(&parent, L"EtherCAT Master5", L"EtherCAT Master");
    // The item's own name counts as taken too.
    EXPECT_EQ(L"EtherCAT Master4", Exact(first->GetNextDefaultName()));
}

TEST(LogicItemName, RenameMovesTheSiblingThatHoldsTheNameToTheNextDefaultName) {
    TestLogicItem parent(nullptr, L"Target");
    TestLogicItem* a = new TestLogicItem(&parent, L"Alpha", L"EtherCAT Master");
    TestLogicItem* b = new TestLogicItem(&parent, L"Beta", L"EtherCAT Master");

    a->Rename(L"beta");
    EXPECT_EQ(L"beta", Exact(a->GetName()));
    EXPECT_EQ(L"EtherCAT Master2", Exact(b->GetName()));

    // Renaming to its own name moves nobody.
    a->Rename(L"BETA");
    EXPECT_EQ(L"BETA", Exact(a->GetName()));
    EXPECT_EQ(L"EtherCAT Master2", Exact(b->GetName()));

    // Rename does not validate.
    a->Rename(L"a|b");
    EXPECT_EQ(L"a|b", Exact(a->GetName()));
}

TEST(LogicItemName, RenameLeavesTheSiblingItsNameWhenItsRulesRefuseTheCandidate) {
    // A default name of 200 bytes makes every numbered candidate too long.
    const std::wstring longDefault(200, L'd');
    TestLogicItem parent(nullptr, L"Target");
    // The long default goes to the item being renamed, while its sibling is created without one.
    // The first candidate would have 200 + 1 = 201 bytes.
    TestLogicItem* a = new TestLogicItem(&parent, L"Alpha", W(longDefault).c_str());
    TestLogicItem* b = new TestLogicItem(&parent, L"Beta");

    a->Rename(L"Beta");
    EXPECT_EQ(L"Beta", Exact(a->GetName()));
    // The rename itself still goes through, so two siblings share a name afterwards. Callers
    // cannot take unique names for granted after Rename.
    EXPECT_EQ(L"Beta", Exact(b->GetName()));
}

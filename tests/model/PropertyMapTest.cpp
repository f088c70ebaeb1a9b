/*
 * These tests pin down how a logic item keeps its properties as text under keys that ignore case,
 * and how that text converts to and from numbers and booleans. Some go through the item's Store,
 * Read and Property methods, others call the PropertyTextTo functions directly. Number reading
 * tolerates blanks before and text after the digits, whereas boolean reading accepts only the two
 * words, and text that cannot be converted throws UnableToConvert.
 */
#include "model/PropertyText.h"
#include "qx/kfe/Exception.h"
#include "TestLogicItem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qx::ecat::configurator::logic;
using namespace qx::test::model;
using qx::kfe::exception::UnableToConvert;

TEST(PropertyMap, ValuesAreWrittenInTheirTextForms) {
    TestLogicItem item(nullptr, L"Writer");
    item.StoreUInt32(L"ECAT.U", 4294967295u);
    // The minimum is written as a subtraction because 2147483648 alone does not fit a 32-bit int
    // before the minus is applied.
    item.StoreInt32(L"ECAT.I", -2147483647 - 1);
    item.StoreInt32(L"ECAT.P", 17);
    item.StoreBoolean(L"ECAT.T", true);
    item.StoreBoolean(L"ECAT.F", false);
    item.StoreText(L"ECAT.S", L"as it is ");

    EXPECT_EQ(L"4294967295", Exact(item.Property(L"ECAT.U")));
    EXPECT_EQ(L"-2147483648", Exact(item.Property(L"ECAT.I")));
    EXPECT_EQ(L"17", Exact(item.Property(L"ECAT.P")));
    EXPECT_EQ(L"True", Exact(item.Property(L"ECAT.T")));
    EXPECT_EQ(L"False", Exact(item.Property(L"ECAT.F")));
    EXPECT_EQ(L"as it is ", Exact(item.Property(L"ECAT.S")));
}

TEST(PropertyMap, KeysAreOneWhateverTheirCase) {
    TestLogicItem item(nullptr, L"Keys");
    // The item already holds its registered keys, so the size is compared with this starting
    // value: two spellings of one key may add only 1.
    const std::size_t registered = item.GetProperties().size();
    item.StoreText(L"ECAT.Extra", L"first");
    item.StoreText(L"ecat.EXTRA", L"second");
    EXPECT_EQ(registered + 1, item.GetProperties().size());
    EXPECT_EQ(L"second", Exact(item.ReadText(L"Ecat.Extra")));
}

TEST(PropertyMap, ReadingAMissingKeyInsertsItEmpty) {
    TestLogicItem item(nullptr, L"Reader");
    const std::size_t before = item.GetProperties().size();
    EXPECT_TRUE(item.ReadText(L"ECAT.Missing").IsEmpty());
    // The key is inserted with empty text, and empty text reads as the number 0, so a missing
    // number does not throw.
    EXPECT_EQ(0u, item.ReadUInt32(L"ECAT.MissingNumber"));
    // Both reads added their key, hence 2 more entries; a caller that only reads still changes the
    // map.
    EXPECT_EQ(before + 2, item.GetProperties().size());
    EXPECT_EQ(1u, item.GetProperties().count(L"ECAT.MISSING"));
}

TEST(PropertyMap, UnsignedReadingIsLenientAndRefusesOverflow) {
    struct Case {
        std::wstring text;
        std::uint32_t expected;
    };
    // Leading blanks are skipped and reading stops at the first character that is not a digit, so
    // "42abc" gives 42 and "abc" gives 0. The largest accepted value is 4294967295; one more
    // throws instead of wrapping to 0.
    const std::vector<Case> cases = {
        {L"42", 42}, {L"  42", 42}, {L"42abc", 42}, {L"", 0}, {L"abc", 0}, {L"4294967295", 4294967295u},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(test.expected, PropertyTextToUInt32(W(test.text))) << "text of " << test.text.size() << " units";
    }
    EXPECT_THROW(PropertyTextToUInt32(L"4294967296"), UnableToConvert);
}

TEST(PropertyMap, SignedReadingKeepsTheSign) {
    EXPECT_EQ(-12, PropertyTextToInt32(L"-12"));
    EXPECT_EQ(2147483647, PropertyTextToInt32(L"2147483647"));
    EXPECT_EQ(-2147483647 - 1, PropertyTextToInt32(L"-2147483648"));
    EXPECT_THROW(PropertyTextToInt32(L"2147483648"), UnableToConvert);
}

TEST(PropertyMap, BooleansAreTrueOrFalseInAnyCaseAndNothingElse) {
    struct Case {
        std::wstring text;
        bool expected;
    };
    for (const Case& test : std::vector<Case>{{L"True", true}, {L"true", true}, {L"TRUE", true},
                                              {L"False", false}, {L"FALSE", false}, {L"false", false}}) {
        EXPECT_EQ(test.expected, PropertyTextToBoolean(W(test.text)));
    }
    // Unlike numbers, booleans get no leniency: a leading blank, empty text and the digits 1 and 0
    // are all refused.
    for (const std::wstring& text : std::vector<std::wstring>{L"1", L"0", L"", L"yes", L" True"}) {
        EXPECT_THROW(PropertyTextToBoolean(W(text)), UnableToConvert);
    }
}

TEST(PropertyMap, ConversionFailuresPassOutOfLoadProperties) {
    TestLogicItem item(nullptr, L"Loader");
    // "1" is not a boolean word, so loading this property throws, and LoadProperties must let the
    // exception through rather than fall back to a default.
    item.Property(L"ECAT.Test.Enabled") = L"1";
    EXPECT_THROW(item.LoadProperties(), UnableToConvert);
}

TEST(PropertyMap, RegisteredKeysAreInsertedOnceAndKeepTheirValues) {
    TestLogicItem item(nullptr, L"Keys");
    EXPECT_EQ(5u, item.GetProperties().size());
    item.Property(L"ECAT.Test.Count") = L"9";
    // A second registration finds all five keys present, so the size stays 5 and the stored "9" is
    // not reset to empty.
    item.RegisterPropertyKeys();
    EXPECT_EQ(5u, item.GetProperties().size());
    EXPECT_EQ(L"9", Exact(item.Property(L"ECAT.Test.Count")));
}

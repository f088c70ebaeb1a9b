#include "model/Checksum.h"
#include "model/LogicResult.h"
#include "support/TaskMemCheckedTest.h"
#include "TestLogicItem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qx::ecat::configurator::logic;
using namespace qx::test::model;

namespace {

std::uint32_t FoldFrom(std::uint32_t start, const WString& text) {
    ChecksumState state = start;
    EXPECT_EQ(0, AddTextToChecksum(text, state));
    return state;
}

} // namespace

// Started from all ones and inverted at the end, the fold is the standard CRC-32 of the bytes it
// folds: the text's UTF-8 byte count as a little-endian u32, then the bytes. The expected values
// are the CRC-32 of those bytes as zlib computes it.
TEST(Checksum, TheFoldIsTheStandardCrc32OfTheFlattenedText) {
    struct Case {
        std::wstring text;
        std::uint32_t crc32;
    };
    const std::vector<Case> cases = {
        {L"", 0x2144DF1Cu},                          // 00 00 00 00
        {L"123456789", 0xA51C61E2u},                 // 09 00 00 00 31 ... 39
        {L"EtherCAT Master", 0xE8B53714u},
        {L"Gr\x00FC\x00DF" L"e \x20AC", 0x986D67F2u},  // two- and three-byte units
        {L"\xD83D\xDE00", 0xBBEFFDDFu},              // each surrogate on its own: ED A0 BD ED B8 80
    };
    for (const Case& test : cases) {
        EXPECT_EQ(test.crc32, ~FoldFrom(0xFFFFFFFFu, W(test.text))) << test.text.size();
    }
}

TEST(Checksum, TheFoldHasNoInversionsAndContinuesFromTheState) {
    EXPECT_EQ(0u, FoldFrom(0, L""));
    EXPECT_EQ(0xAA682760u, FoldFrom(0, L"123456789"));
    EXPECT_EQ(0x32BDFE7Bu, FoldFrom(0, L"EtherCAT Master"));

    // Two folds in a row are one fold over both byte sequences (01 00 00 00 41 01 00 00 00 42),
    // so the order of the texts matters.
    EXPECT_EQ(0x8E74BBFBu, FoldFrom(FoldFrom(0, L"A"), L"B"));
    EXPECT_EQ(0x91E998EFu, FoldFrom(FoldFrom(0, L"B"), L"A"));
}

using ChecksumMemoryTest = qx::test::TaskMemCheckedTest;

TEST_F(ChecksumMemoryTest, ARefusedBufferAnswers80054401AndKeepsTheState) {
    const WString text(L"EtherCAT Master");
    ChecksumState state = 0x1234;
    spy_->Refuse(1);
    EXPECT_EQ(LogicOutOfMemory, AddTextToChecksum(text, state));
    spy_->Refuse(0);
    EXPECT_EQ(0x1234u, state);
}

TEST(Checksum, AnItemChecksumFoldsItsFieldsAndThenItsChildrenInSortKeyOrder) {
    TestLogicItem parent(nullptr, L"P");
    TestLogicItem* b = new TestLogicItem(&parent, L"B");
    TestLogicItem* a = new TestLogicItem(&parent, L"A");
    b->ownSortKey = true;
    b->sortKey = 2;
    a->ownSortKey = true;
    a->sortKey = 1;

    EXPECT_EQ(FoldFrom(0, L"P"), parent.GetChecksum(false));
    EXPECT_EQ(b, parent.GetChildAt(0)) << "only the recursive checksum sorts";

    // Each child contributes the decimal text of its own checksum.
    const std::uint32_t expected = FoldFrom(FoldFrom(FoldFrom(0, L"P"), L"1018910902"), L"2779908364");
    EXPECT_EQ(1018910902u, a->GetChecksum(true));
    EXPECT_EQ(2779908364u, b->GetChecksum(true));
    EXPECT_EQ(expected, parent.GetChecksum(true));
    EXPECT_EQ(624429006u, expected);
    EXPECT_EQ(a, parent.GetChildAt(0));
    EXPECT_EQ(b, parent.GetChildAt(1));
}

TEST(Checksum, AChangedFieldChangesTheChecksum) {
    TestLogicItem parent(nullptr, L"Master");
    TestLogicItem* child = new TestLogicItem(&parent, L"Slave");
    const std::uint32_t before = parent.GetChecksum(true);
    child->Rename(L"Slave2");
    EXPECT_NE(before, parent.GetChecksum(true));
    EXPECT_EQ(FoldFrom(0, L"Master"), parent.GetChecksum(false));
}

TEST(Checksum, AFailingFoldMakesTheChecksumZero) {
    TestLogicItem parent(nullptr, L"Parent");
    TestLogicItem* child = new TestLogicItem(&parent, L"Child");
    parent.checksumResult = LogicOutOfMemory;
    EXPECT_EQ(0u, parent.GetChecksum(true));

    // A child's failure reaches the parent only as the text "0".
    parent.checksumResult = 0;
    child->checksumResult = LogicOutOfMemory;
    EXPECT_EQ(FoldFrom(FoldFrom(0, L"Parent"), L"0"), parent.GetChecksum(true));
}

/*
 * Checks the clipboard format enumerator: a list of at most twenty different FORMATETC entries,
 * filled with Add and read through IEnumFORMATETC. The entries and a single read position live in
 * the same object, so a second walk needs Reset first. The last test covers
 * AddItemClipboardFormats, which fills such a list with the formats of an item, two of them
 * optional, in a fixed order.
 */
#include "ComFakes.h"

#include "framework/CqxComPtr.h"
#include "framework/CzrIEnumFORMATETC.h"
#include "framework/ItemClipboardFormats.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace framework_test {
namespace {

using FormatList = CQXComObject<CzrIEnumFORMATETC>;

// A list with one reference, held by the returned pointer; *list names the object.
CqxComPtr<IEnumFORMATETC> MakeList(FormatList** list) {
    EXPECT_EQ(S_OK, FormatList::CreateInstance(list));
    CqxComPtr<IEnumFORMATETC> held;
    EXPECT_EQ(S_OK, held.QueryFrom(static_cast<IEnumFORMATETC*>(*list)));
    return held;
}

// Adds first up to first + count - 1. The formats must be new to the list, because a duplicate
// answers S_FALSE and fails the check.
void AddFormats(FormatList* list, CLIPFORMAT first, CLIPFORMAT count) {
    for (CLIPFORMAT format = first; format < first + count; ++format) {
        EXPECT_EQ(S_OK, list->Add(CqxFORMATETC(format)));
    }
}

std::string RegisteredName(CLIPFORMAT format) {
    // Stays empty for predefined formats such as CF_TEXT, which have no registered name; the last
    // test therefore names those itself.
    char name[64] = {};
    ::GetClipboardFormatNameA(format, name, sizeof(name));
    return name;
}

TEST(CqxFORMATETCTest, DefaultsAndEqualityCoverAllFiveFields) {
    const CqxFORMATETC text;
    EXPECT_EQ(CF_TEXT, text.cfFormat);
    EXPECT_EQ(nullptr, text.ptd);
    EXPECT_EQ(static_cast<DWORD>(DVASPECT_CONTENT), text.dwAspect);
    EXPECT_EQ(-1, text.lindex);
    EXPECT_EQ(static_cast<DWORD>(TYMED_HGLOBAL), text.tymed);

    DVTARGETDEVICE device{};
    // Each element differs from the default in a single field, so an equality that skipped a field
    // would fail for one of them.
    CqxFORMATETC changed[5];
    changed[0].cfFormat = CF_UNICODETEXT;
    changed[1].ptd = &device;
    changed[2].dwAspect = DVASPECT_ICON;
    changed[3].lindex = 0;
    changed[4].tymed = TYMED_ISTREAM;
    for (const CqxFORMATETC& other : changed) {
        EXPECT_FALSE(text == other);
        CqxFORMATETC copy;
        copy = other;
        EXPECT_TRUE(copy == other);
    }
}

class CzrIEnumFORMATETCTest : public ComObjectTest {};

TEST_F(CzrIEnumFORMATETCTest, AddKeepsEntriesDifferentAndAtMostTwenty) {
    FormatList* list = nullptr;
    CqxComPtr<IEnumFORMATETC> held = MakeList(&list);
    EXPECT_EQ(S_OK, list->Add(CqxFORMATETC(CF_TEXT)));
    EXPECT_EQ(S_FALSE, list->Add(CqxFORMATETC(CF_TEXT)));
    // Together with CF_TEXT these make twenty, the most the list takes.
    AddFormats(list, 0xC100, 19);
    // The list is full, but a format it already holds still answers S_FALSE: duplicates are looked
    // for before the room is checked.
    EXPECT_EQ(S_FALSE, list->Add(CqxFORMATETC(0xC100)));
    EXPECT_EQ(E_OUTOFMEMORY, list->Add(CqxFORMATETC(0xC200)));

    std::vector<FORMATETC> out(21);
    ULONG fetched = 0;
    EXPECT_EQ(S_FALSE, held->Next(21, out.data(), &fetched));
    EXPECT_EQ(20u, fetched);
    EXPECT_EQ(CF_TEXT, out[0].cfFormat);
    // CF_TEXT takes index 0, so index 19 holds 0xC100 + 18 = 0xC112.
    EXPECT_EQ(0xC112, out[19].cfFormat);
}

TEST_F(CzrIEnumFORMATETCTest, NextSkipAndResetWalkTheEntries) {
    FormatList* list = nullptr;
    CqxComPtr<IEnumFORMATETC> held = MakeList(&list);
    AddFormats(list, 0xC100, 6);
    std::vector<FORMATETC> out(10);
    ULONG fetched = 99;

    // Fewer entries than asked for gives S_FALSE, yet the six that exist are delivered and
    // counted.
    EXPECT_EQ(S_FALSE, held->Next(10, out.data(), &fetched));
    EXPECT_EQ(6u, fetched);
    EXPECT_EQ(S_OK, held->Reset());
    EXPECT_EQ(S_OK, held->Next(6, out.data(), &fetched));
    EXPECT_EQ(6u, fetched);
    EXPECT_EQ(0xC105, out[5].cfFormat);
    EXPECT_EQ(-1, out[5].lindex);

    EXPECT_EQ(S_OK, held->Reset());
    // Skipping exactly to the end still succeeds; the next read then finds nothing.
    EXPECT_EQ(S_OK, held->Skip(6));
    EXPECT_EQ(S_FALSE, held->Next(1, out.data(), &fetched));
    EXPECT_EQ(0u, fetched);

    EXPECT_EQ(S_OK, held->Reset());
    EXPECT_EQ(S_OK, held->Skip(2));
    // At position 2 of 6 four entries are left, so skipping 5 fails and leaves the position alone,
    // as the read of 0xC102 below shows.
    EXPECT_EQ(S_FALSE, held->Skip(5));
    // In 32 bits 2 + 0xFFFFFFFF wraps round to 1, so a plain sum compared with the count would
    // wrongly accept this.
    EXPECT_EQ(S_FALSE, held->Skip(0xFFFFFFFF));
    EXPECT_EQ(S_OK, held->Next(1, out.data(), nullptr));
    EXPECT_EQ(0xC102, out[0].cfFormat);
    // Nothing is asked for, so the null buffer doesn't matter; with a count of 1 it is an error.
    EXPECT_EQ(S_OK, held->Next(0, nullptr, &fetched));
    EXPECT_EQ(0u, fetched);
    EXPECT_EQ(E_POINTER, held->Next(1, nullptr, &fetched));
}

TEST_F(CzrIEnumFORMATETCTest, CloneIsNotSupported) {
    FormatList* list = nullptr;
    CqxComPtr<IEnumFORMATETC> held = MakeList(&list);
    // Starts as a non-null pointer, so that the test sees Clone clear it even though it is not
    // implemented.
    IEnumFORMATETC* clone = held.Get();
    EXPECT_EQ(E_NOTIMPL, held->Clone(&clone));
    EXPECT_EQ(nullptr, clone);
    EXPECT_EQ(E_NOTIMPL, held->Clone(nullptr));
}

TEST_F(CzrIEnumFORMATETCTest, ItemFormatsAreRegisteredByNameAndListedInOrder) {
    EXPECT_EQ("QxSYX", RegisteredName(RegisterItemClipboardFormat(ItemClipboardFormat::kItemId)));
    EXPECT_EQ("QxSYX_QXIM", RegisteredName(RegisterItemClipboardFormat(ItemClipboardFormat::kIdentityText)));
    EXPECT_EQ("QxRelvane", RegisteredName(RegisterItemClipboardFormat(ItemClipboardFormat::kRelvane)));
    EXPECT_EQ("QxOPC", RegisteredName(RegisterItemClipboardFormat(ItemClipboardFormat::kOpc)));

    struct Case {
        bool relvane;
        bool opc;
        std::vector<std::string> names;
    };
    // The optional formats stand between the identity text and the two plain texts, and leaving
    // one out doesn't move the others.
    const Case cases[] = {
        {false, false, {"QxSYX", "QxSYX_QXIM", "unicode", "ansi"}},
        {true, false, {"QxSYX", "QxSYX_QXIM", "QxRelvane", "unicode", "ansi"}},
        {true, true, {"QxSYX", "QxSYX_QXIM", "QxRelvane", "QxOPC", "unicode", "ansi"}},
        {false, true, {"QxSYX", "QxSYX_QXIM", "QxOPC", "unicode", "ansi"}},
    };
    for (const Case& c : cases) {
        FormatList* list = nullptr;
        CqxComPtr<IEnumFORMATETC> held = MakeList(&list);
        EXPECT_EQ(S_OK, AddItemClipboardFormats(*list, c.relvane, c.opc));
        std::vector<FORMATETC> out(8);
        ULONG fetched = 0;
        // Six formats are the most any case lists, so eight slots would also reveal a surplus one.
        held->Next(8, out.data(), &fetched);
        std::vector<std::string> names;
        for (ULONG i = 0; i < fetched; ++i) {
            EXPECT_EQ(nullptr, out[i].ptd);
            EXPECT_EQ(static_cast<DWORD>(DVASPECT_CONTENT), out[i].dwAspect);
            EXPECT_EQ(-1, out[i].lindex);
            EXPECT_EQ(static_cast<DWORD>(TYMED_HGLOBAL), out[i].tymed);
            names.push_back(out[i].cfFormat == CF_UNICODETEXT ? "unicode"
                            : out[i].cfFormat == CF_TEXT      ? "ansi"
                                                              : RegisteredName(out[i].cfFormat));
        }
        EXPECT_EQ(c.names, names) << "relvane " << c.relvane << " opc " << c.opc;
    }
}

} // namespace
} // namespace framework_test

// The texts of deployment item paths: the type at a path's end, the cut into components, and
// the revision check of deployed documents.

#include "deployment/CAssemblyUploader.h"
#include "deployment/ItemPathSearch.h"
#include "deployment/ItemXmlDocument.h"
#include "qx/kfe/SharedBuffer.h"

#include <gtest/gtest.h>

#include <objbase.h>

#include <string>
#include <vector>

namespace {

using namespace qx::ecat::configurator::ov;
using qx::kfe::StringBase;

// This and kTarget are the binary forms of GUIDs spelled out in the path texts below; a change to
// one needs the same change in the other.
constexpr GUID kModule = {0x148C421A, 0x8A71, 0x4535, {0xAB, 0xAF, 0x91, 0x49, 0xCA, 0x71, 0x9D, 0x05}};
constexpr GUID kTarget = {0xD532FE0C, 0x786E, 0x4EFA, {0xBE, 0x34, 0x0C, 0xC1, 0x69, 0x2B, 0x65, 0x3A}};

// The GUID is taken from behind the last "__", or from the whole text if there is none. Hex digits
// count in either case, and a text without a GUID there gives the zero GUID.
TEST(ItemPathTextTest, TheTypeIsReadFromTheEndOfAPathOrComponent) {
    const struct {
        const wchar_t* text;
        GUID type;
    } cases[] = {
        {L"{D532FE0C-786E-4EFA-BE34-0CC1692B653A}/:/1__{930930C7-8CCC-4DD5-B8BF-A75A93EFD48E}/:/3__"
         L"{C87283E4-33B8-4A58-86C3-F65FFFC63D9F}/:/2__{148C421A-8A71-4535-ABAF-9149CA719D05}",
         kModule},
        {L"2__{148c421a-8a71-4535-abaf-9149ca719d05}", kModule},
        // A key text may hold "__" itself: the last one counts.
        {L"a__b__{148C421A-8A71-4535-ABAF-9149CA719D05}", kModule},
        {L"{D532FE0C-786E-4EFA-BE34-0CC1692B653A}", kTarget},
        {L"word", GUID{}},
        {L"2__word", GUID{}},
        {L"", GUID{}},
    };
    for (const auto& c : cases) {
        const GUID type = GuidFromItemName(StringBase<wchar_t>(c.text));
        EXPECT_TRUE(IsEqualGUID(c.type, type)) << std::string(c.text, c.text + wcslen(c.text));
    }
}

// A path with n separators gives n + 1 components, and empty ones are kept: "/:/a/:/b" has two
// separators and three components, the first of them empty. Only the empty path gives no component
// at all.
TEST(ItemPathTextTest, APathIsCutAtEverySeparator) {
    const struct {
        const wchar_t* path;
        std::vector<std::wstring> components;
    } cases[] = {
        {L"", {}},
        {L"target", {L"target"}},
        {L"target/:/1__{X}", {L"target", L"1__{X}"}},
        {L"target/:/", {L"target", L""}},
        {L"/:/a/:/b", {L"", L"a", L"b"}},
        // A lone "/" or ":" is part of a component.
        {L"a/b:/c/:/d", {L"a/b:/c", L"d"}},
    };
    for (const auto& c : cases) {
        // Both outputs start with wrong values, so the empty path passes only if the call resets
        // the count to 0; a count left at 7 would send the loop through an invalid pointer.
        ULONG count = 7;
        BSTR* components = reinterpret_cast<BSTR*>(0x1);
        ASSERT_EQ(S_OK, SplitItemPath(c.path, &count, &components));
        std::vector<std::wstring> got;
        for (ULONG i = 0; i < count; ++i) {
            // The caller owns the strings and the array, so each string is copied by its stored
            // length and then freed, the array last.
            got.emplace_back(components[i], ::SysStringLen(components[i]));
            ::SysFreeString(components[i]);
        }
        ::CoTaskMemFree(components);
        EXPECT_EQ(c.components, got) << std::string(c.path, c.path + wcslen(c.path));
    }
    ULONG count = 0;
    EXPECT_EQ(E_POINTER, SplitItemPath(L"a", &count, nullptr));
}

// The UTF-16 bytes, with byte-order mark, of an ASCII document.
qx::kfe::SharedBuffer Utf16Document(const std::string& text) {
    // FF FE marks little-endian order, so each character is followed by its zero high byte: "<"
    // becomes 3C 00.
    std::string bytes = "\xFF\xFE";
    for (char c : text) {
        bytes += c;
        bytes += '\0';
    }
    // The size is passed explicitly because every second byte of the document is zero.
    return qx::kfe::SharedBuffer(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
}

// The attribute's name is accepted with a capital or a small "r", but its value is compared as
// text: "1" is not "00000001". A missing attribute means not current and is no failure.
TEST(ItemPathTextTest, OnlyTheCurrentRevisionIsCurrent) {
    const struct {
        const char* document;
        HRESULT result;
        bool current;
    } cases[] = {
        {"<Item Name=\"M\" Type=\"ECATMaster\" Revision=\"00000001\"/>", S_OK, true},
        {"<Item Name=\"M\" Type=\"ECATMaster\" revision=\"00000001\"/>", S_OK, true},
        {"<Item Name=\"M\" Type=\"ECATMaster\" Revision=\"00000002\"/>", S_OK, false},
        {"<Item Name=\"M\" Type=\"ECATMaster\" Revision=\"1\"/>", S_OK, false},
        {"<Item Name=\"M\" Type=\"ECATMaster\"/>", S_OK, false},
    };
    for (const auto& c : cases) {
        qx::px::xml::CDocPtr document;
        ASSERT_EQ(S_OK, ParseXmlDocument(Utf16Document(c.document), document)) << c.document;
        // Starts as the opposite of the expected value, so a call that writes nothing fails the
        // case.
        bool current = !c.current;
        EXPECT_EQ(c.result, IsCurrentRevision(document, current)) << c.document;
        EXPECT_EQ(c.current, current) << c.document;
    }
    // Bytes that do not parse leave no document; a document without root answers 90100.
    qx::px::xml::CDocPtr document;
    EXPECT_EQ(static_cast<HRESULT>(-90107), ParseXmlDocument(Utf16Document("<Item"), document));
    EXPECT_FALSE(document);
    qx::px::xml::CDocPtr empty(new qx::px::xml::CDoc());
    bool current = true;
    // 90100 is positive and passes SUCCEEDED, so a caller has to compare with S_OK before it uses
    // the flag, which this answer leaves untouched.
    EXPECT_EQ(static_cast<HRESULT>(90100), IsCurrentRevision(empty, current));
    EXPECT_TRUE(current);
}

} // namespace

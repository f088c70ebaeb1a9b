// The item UI base: children, clipboard data, texts, icons and events.

#include "framework/CQXComPolyObject.h"
#include "framework/CqxBSTR.h"
#include "framework/CzrItemUI.h"
#include "framework/ItemClipboardFormats.h"
#include "ProviderFakes.h"
#include "support/RefusalLoop.h"
#include "support/ScopedResourceModule.h"
#include "support/TaskMemCheckedTest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// An item UI with a display name and, as a child, records of its own.
class TestItemUI : public CzrItemUI {
public:
    QX_BEGIN_INTERFACE_MAP(TestItemUI, IzrItemUI)
    QX_INTERFACE_ENTRY_CHAIN(CzrItemUI)
    QX_END_INTERFACE_MAP()

    std::wstring name = L"abc";
    // 0 leaves GetChildIds to the base, which gathers from the children; another value makes this
    // object answer with that many records of its own.
    ULONG childRecords = 0;

    HRESULT STDMETHODCALLTYPE GetName(BSTR* text) noexcept override {
        *text = SysAllocString(name.c_str());
        return S_OK;
    }

    // childRecords records, each with one further type, as a host child gives them.
    HRESULT STDMETHODCALLTYPE GetChildIds(ULONG flags, ULONG* count, QXIM** records) noexcept override {
        if (childRecords == 0) {
            return CzrItemUI::GetChildIds(flags, count, records);
        }
        *count = 0;
        *records = static_cast<QXIM*>(CoTaskMemAlloc(childRecords * sizeof(QXIM)));
        // By now count is 0 and records is null, so the caller sees an empty answer along with the
        // error.
        if (*records == nullptr) {
            return E_OUTOFMEMORY;
        }
        // The memory is raw, so Init has to come before a field is set. Numbers run from 1. If the
        // small furtherTypes block is refused, its count stays 0 and the call still succeeds, so
        // one refused request need not make the child fail. The count is written last, when all
        // records are usable.
        for (ULONG i = 0; i < childRecords; ++i) {
            (*records)[i].Init();
            (*records)[i].number = static_cast<LONG>(i + 1);
            (*records)[i].furtherTypes = static_cast<GUID*>(CoTaskMemAlloc(sizeof(GUID)));
            (*records)[i].furtherTypeCount = (*records)[i].furtherTypes != nullptr ? 1 : 0;
        }
        *count = childRecords;
        return S_OK;
    }

    // Children are the router's targets; records and keys reach them in the order in which they
    // were added.
    void AddChild(IzrItemUI* child) { CzrRouter<IzrItemUI>::AddTarget(child); }
    // state is used as an index without a check, so it must be a state the item has.
    void SetIconId(ULONG state, LONG id) { iconIds_[state] = id; }

    // What the fields of a derived class would hold.
    void SetTexts(const wchar_t* first, ULONG firstId, const wchar_t* second, ULONG secondId, ULONG moduleId) {
        nameText_ = first;
        nameTextId_ = firstId;
        secondText_ = second;
        secondTextId_ = secondId;
        moduleTextId_ = moduleId;
    }
    // These flags decide whether the two optional formats are listed and rendered; the texts
    // themselves come from GetRelvaneText and GetOpcText.
    void Offer(bool relvane, bool opc) {
        offersRelvaneData_ = relvane;
        offersOpcData_ = opc;
    }

    // The own operations, answering and recording as a test sets them.
    bool wantsKeys = false;
    HRESULT keyAnswer = S_OK;
    // Three numbers per key: message, key and modifiers. A size of 6 therefore means two keys.
    std::vector<ULONG> keys;
    // Two numbers per event: its code and its argument.
    std::vector<ULONG> events;
    bool event6Answer = true;
    std::vector<ULONG> idList;
    HRESULT idListAnswer = S_OK;
    ULONG idListArgument = 0;
    std::wstring relvaneText;
    std::wstring opcText;

    bool WantsKeys() override { return wantsKeys; }
    HRESULT OnKey(ULONG message, ULONG key, ULONG modifiers) override {
        keys.insert(keys.end(), {message, key, modifiers});
        return keyAnswer;
    }
    void OnEventCode0(ULONG argument) override { events.insert(events.end(), {0, argument}); }
    void OnEventCode1(ULONG argument) override { events.insert(events.end(), {1, argument}); }
    void OnEventCode2(ULONG argument) override { events.insert(events.end(), {2, argument}); }
    void OnEventCode3(ULONG argument) override { events.insert(events.end(), {3, argument}); }
    void OnEventCode4(ULONG argument) override { events.insert(events.end(), {4, argument}); }
    void OnEventCode5(ULONG argument) override { events.insert(events.end(), {5, argument}); }
    // Unlike the other event operations this one has an answer, and false turns the result of
    // OnEvent into E_FAIL.
    bool OnEventCode6(ULONG argument) override {
        events.insert(events.end(), {6, argument});
        return event6Answer;
    }
    void OnEventCode7(ULONG argument) override { events.insert(events.end(), {7, argument}); }
    void OnEventCode8(ULONG argument) override { events.insert(events.end(), {8, argument}); }
    // Fills ids even when idListAnswer is a failure, which lets a test show that GetIdList throws
    // away what a failing class collected.
    HRESULT CollectIdList(ULONG argument, std::vector<ULONG>& ids) override {
        ids = idList;
        idListArgument = argument;
        return idListAnswer;
    }
    // An empty text means there is none, and GetData then fails although the format is offered.
    bool GetRelvaneText(qx::kfe::StringBase<wchar_t>& text) override {
        text = relvaneText.c_str();
        return !relvaneText.empty();
    }
    bool GetOpcText(qx::kfe::StringBase<wchar_t>& text) override {
        text = opcText.c_str();
        return !opcText.empty();
    }

protected:
    TestItemUI() = default;
    ~TestItemUI() override = default;
};

class CzrItemUITest : public qx::test::TaskMemCheckedTest {
protected:
    // unknown holds the reference that keeps the object alive; object points at the contained item
    // inside and is valid no longer than that.
    struct Made {
        CqxComPtr<IUnknown> unknown;
        TestItemUI* object = nullptr;
    };

    static Made Make() {
        CQXComPolyObject<TestItemUI>* poly = nullptr;
        // With no outer object the item stands alone. The QueryInterface below takes the reference
        // that made keeps.
        CQXComPolyObject<TestItemUI>::CreateInstance(nullptr, &poly);
        Made made;
        poly->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(made.unknown.Receive()));
        made.object = poly->GetContainedObject();
        return made;
    }

    // Members of a fixture live until its destructor, which runs after TearDown. The item must go
    // before the base class does its own work here, or its memory would still be in use at that
    // point.
    void TearDown() override {
        item_.unknown.Reset();
        qx::test::TaskMemCheckedTest::TearDown();
    }

    Made item_ = Make();
};

TEST_F(CzrItemUITest, ChildIdsGatherEveryChildsRecordsOrNothing) {
    Made first = Make();
    Made second = Make();
    first.object->childRecords = 2;
    second.object->childRecords = 3;
    item_.object->AddChild(first.object);
    item_.object->AddChild(second.object);

    // Values that can't be right, so the test notices an output that was never written.
    ULONG count = 7;
    QXIM* records = reinterpret_cast<QXIM*>(1);
    ASSERT_EQ(S_OK, item_.object->GetChildIds(0, &count, &records));
    ASSERT_EQ(5u, count);
    // The first child's two records come before the second child's three, each child numbering its
    // own from 1.
    const LONG numbers[] = {1, 2, 1, 2, 3};
    for (ULONG i = 0; i < count; ++i) {
        EXPECT_EQ(numbers[i], records[i].number);
        // A record owns its furtherTypes block, so the records are cleared one by one before the
        // array is freed.
        records[i].Clear();
    }
    CoTaskMemFree(records);

    // Every refused request: either everything that could be had, or nothing at all.
    const size_t liveBefore = spy_->LiveBlocks();
    bool refusedGrowth = false;
    // One request is refused and those after it are granted, so a call can recover after the
    // refusal and the code that follows it is run as well.
    qx::test::TaskAllocatorRefusals refusals(*spy_, qx::test::Refuse::TheFirstOnly);
    qx::test::RefusalLoop loop(refusals);
    while (loop.NextRound()) {
        count = 7;
        records = reinterpret_cast<QXIM*>(1);
        // Both outcomes are accepted: a refusal that hits the furtherTypes of a child's record
        // still leads to S_OK, while one that hits the gathering itself has to lead to
        // E_OUTOFMEMORY.
        const HRESULT result = loop.Run([&] { return item_.object->GetChildIds(0, &count, &records); });
        if (result == E_OUTOFMEMORY) {
            refusedGrowth = true;
            EXPECT_TRUE(loop.Refused()) << loop;
            EXPECT_EQ(0u, count) << loop;
            EXPECT_EQ(nullptr, records) << loop;
        } else {
            ASSERT_EQ(S_OK, result) << loop;
            for (ULONG i = 0; i < count; ++i) {
                records[i].Clear();
            }
            CoTaskMemFree(records);
        }
        // Holds for success and failure alike. If gathering stops half way, the records already
        // taken from the first child must have been released together with their furtherTypes.
        EXPECT_EQ(liveBefore, spy_->LiveBlocks()) << loop;
    }
    // Makes sure that at least one round went through the failing path; otherwise the checks above
    // would prove nothing about it.
    EXPECT_TRUE(refusedGrowth);
}

TEST_F(CzrItemUITest, ChildIdsWithoutChildrenAreNone) {
    ULONG count = 7;
    QXIM* records = reinterpret_cast<QXIM*>(1);
    // No children is not an error, but S_FALSE sets it apart from a list with records; both
    // outputs are cleared.
    EXPECT_EQ(S_FALSE, item_.object->GetChildIds(0, &count, &records));
    EXPECT_EQ(0u, count);
    EXPECT_EQ(nullptr, records);
    EXPECT_EQ(E_POINTER, item_.object->GetChildIds(0, nullptr, &records));
}

// Asks for one format as a global memory block. The block belongs to the caller, who has to free
// it with GlobalFree.
HGLOBAL DataOf(TestItemUI* object, CLIPFORMAT format) {
    FORMATETC request{format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM medium{};
    EXPECT_EQ(S_OK, object->GetData(&request, &medium));
    EXPECT_EQ(static_cast<DWORD>(TYMED_HGLOBAL), medium.tymed);
    return medium.hGlobal;
}

TEST_F(CzrItemUITest, AnsiTextIsSizedByItsConversion) {
    // Plain text, an empty one, and characters that may take more than one byte or be missing from
    // the ANSI code page.
    const std::wstring texts[] = {L"abc", L"", L"\u00E4\u00F6\u00FC \u20AC \u4E2D\u6587"};
    for (const std::wstring& text : texts) {
        item_.object->name = text;
        HGLOBAL block = DataOf(item_.object, CF_TEXT);
        // With a length of -1 the terminator is counted too, so "abc" needs 4 bytes and the empty
        // text 1. The same conversion then gives the bytes to compare.
        const int expected = WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
        std::vector<char> converted(expected);
        WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, converted.data(), expected, nullptr, nullptr);
        ASSERT_EQ(static_cast<SIZE_T>(expected), GlobalSize(block));
        EXPECT_EQ(0, std::memcmp(converted.data(), GlobalLock(block), expected));
        GlobalUnlock(block);
        GlobalFree(block);
    }
    item_.object->name = L"abc";
    HGLOBAL unicode = DataOf(item_.object, CF_UNICODETEXT);
    // Three characters and the terminator make 4 units of 2 bytes each.
    EXPECT_EQ(8u, GlobalSize(unicode));
    GlobalFree(unicode);
    HGLOBAL id = DataOf(item_.object, RegisterItemClipboardFormat(ItemClipboardFormat::kItemId));
    EXPECT_EQ(16u, GlobalSize(id));
    GlobalFree(id);
}

// Run by its own CTest entry under the Japanese locale, from which Wine takes the ANSI code
// page 932 (tests/CMakeLists.txt): there two-byte characters make the bytes outnumber the units.
TEST_F(CzrItemUITest, AnsiTextTakesTheBytesOfAMultiByteCodePage) {
    // The expected bytes below hold for code page 932 alone, so under another one the test is
    // skipped and doesn't fail.
    if (GetACP() != 932) {
        GTEST_SKIP() << "the ANSI code page is " << GetACP();
    }
    // 8 units: two kanji of two bytes each, a half-width katakana of one.
    item_.object->name = L"I/O \u4E2D\u6587 \uFF71";
    // Four ASCII bytes, two kanji of 2 bytes each, a space, one katakana byte and the terminator:
    // 4 + 4 + 1 + 1 + 1 = 11. A block sized by the 8 units plus a terminator would have 9 and cut
    // the text short.
    const unsigned char expected[] = {0x49, 0x2F, 0x4F, 0x20, 0x92, 0x86, 0x95, 0xB6, 0x20, 0xB1, 0x00};
    HGLOBAL block = DataOf(item_.object, CF_TEXT);
    ASSERT_EQ(sizeof expected, GlobalSize(block));
    EXPECT_EQ(0, std::memcmp(expected, GlobalLock(block), sizeof expected));
    GlobalUnlock(block);
    GlobalFree(block);
}

TEST_F(CzrItemUITest, OnlyOfferedFormatsAreListedAndRendered) {
    CqxComPtr<IEnumFORMATETC> formats;
    // The item gives data but takes none, so there is no list for the other direction.
    EXPECT_EQ(E_FAIL, item_.object->EnumFormatEtc(DATADIR_SET, formats.Receive()));
    ASSERT_EQ(S_OK, item_.object->EnumFormatEtc(DATADIR_GET, formats.Receive()));
    FORMATETC listed[8] = {};
    ULONG fetched = 0;
    // Eight were asked for and four exist, hence S_FALSE. The optional formats are missing because
    // Offer was not called.
    EXPECT_EQ(S_FALSE, formats->Next(8, listed, &fetched));
    ASSERT_EQ(4u, fetched);
    const CLIPFORMAT expected[] = {RegisterItemClipboardFormat(ItemClipboardFormat::kItemId),
                                   RegisterItemClipboardFormat(ItemClipboardFormat::kIdentityText),
                                   CF_UNICODETEXT, CF_TEXT};
    for (ULONG i = 0; i < fetched; ++i) {
        EXPECT_EQ(expected[i], listed[i].cfFormat) << i;
    }
    FORMATETC relvane{RegisterItemClipboardFormat(ItemClipboardFormat::kRelvane), nullptr, DVASPECT_CONTENT, -1,
                      TYMED_HGLOBAL};
    STGMEDIUM medium{};
    // A format that isn't offered is refused by the query and by GetData alike, even though its
    // name is registered.
    EXPECT_EQ(E_UNEXPECTED, item_.object->QueryGetData(&relvane));
    EXPECT_EQ(E_UNEXPECTED, item_.object->GetData(&relvane, &medium));
}

TEST_F(CzrItemUITest, TextsIconsAndEventsAnswerTheirDefaults) {
    BSTR text = reinterpret_cast<BSTR>(1);
    ULONG id = 0;
    EXPECT_EQ(E_INVALIDARG, item_.object->GetText(2, &text, &id));
    EXPECT_EQ(S_FALSE, item_.object->GetText(0, &text, &id));
    EXPECT_EQ(nullptr, text);
    EXPECT_EQ(S_FALSE, item_.object->GetText(3, &text, &id)) << "no module text id";

    HICON icon = reinterpret_cast<HICON>(1);
    // State 4 has no icon slot; the output is cleared all the same.
    EXPECT_EQ(E_FAIL, item_.object->GetIcon(4, &icon));
    EXPECT_EQ(nullptr, icon);
    icon = reinterpret_cast<HICON>(1);
    EXPECT_EQ(E_FAIL, item_.object->GetIcon(0, &icon)) << "no icon id for the state";
    EXPECT_EQ(nullptr, icon);

    EXPECT_EQ(S_OK, item_.object->OnEvent(6, 0));
    // There is no event 9, so it answers S_FALSE rather than an error.
    EXPECT_EQ(S_FALSE, item_.object->OnEvent(9, 0));
    // The Delete key on an item that may not be deleted goes nowhere.
    EXPECT_EQ(S_FALSE, item_.object->HandleKey(WM_KEYDOWN, VK_DELETE, 0));

    ULONG* ids = reinterpret_cast<ULONG*>(1);
    ULONG count = 7;
    // An empty list is still a success with a real block, so the caller has to free it even when
    // the count is 0.
    EXPECT_EQ(S_OK, item_.object->GetIdList(0, &ids, &count));
    EXPECT_EQ(0u, count);
    EXPECT_NE(nullptr, ids);
    CoTaskMemFree(ids);

    CqxComPtr<IzrEnumItemUIAttributes> attributes;
    EXPECT_EQ(S_FALSE, item_.object->EnumAttributes(attributes.Receive()));
    EXPECT_FALSE(attributes);
    CqxComPtr<IzrProvider3> provider;
    // An item that was never bound has no provider, which counts as success with a null result.
    EXPECT_EQ(S_OK, item_.object->GetProvider3(provider.Receive()));
    EXPECT_FALSE(provider);
}


// Copies the whole block, terminator included, and then frees it. Expected texts therefore need an
// extra L'\0' at the end, and a block that is too long or too short fails the comparison.
std::wstring WideBlock(HGLOBAL block) {
    const auto* text = static_cast<const wchar_t*>(GlobalLock(block));
    std::wstring copy(text, GlobalSize(block) / sizeof(wchar_t));
    GlobalUnlock(block);
    GlobalFree(block);
    return copy;
}

TEST_F(CzrItemUITest, ClipboardBlocksHoldTheItemIdTheIdentityAndTheOfferedTexts) {
    const GUID itemId = {0x01234567, 0x89AB, 0xCDEF, {0x10, 0x32, 0x54, 0x76, 0x98, 0xBA, 0xDC, 0xFE}};
    QXIM identity;
    identity.id = itemId;
    identity.number = -3;
    // The identity and the item id are set separately: SetQXIM feeds the identity text, and Bind
    // supplies the id behind the item id format.
    ASSERT_EQ(S_OK, item_.object->SetQXIM(identity));
    item_.object->Bind(&itemId, nullptr, nullptr, nullptr, nullptr);

    HGLOBAL id = DataOf(item_.object, RegisterItemClipboardFormat(ItemClipboardFormat::kItemId));
    ASSERT_EQ(sizeof(GUID), GlobalSize(id));
    EXPECT_EQ(0, std::memcmp(&itemId, GlobalLock(id), sizeof(GUID)));
    GlobalUnlock(id);
    GlobalFree(id);

    qx::kfe::StringBase<wchar_t> identityText;
    // The expected text comes from the same conversion, so the test checks what is put into the
    // block and not the wording.
    QXIM::ToText(identity, identityText);
    EXPECT_EQ(std::wstring(identityText.c_str()) + L'\0',
              WideBlock(DataOf(item_.object, RegisterItemClipboardFormat(ItemClipboardFormat::kIdentityText))));

    // Offered, the two further formats are listed in their places and rendered from the class.
    item_.object->Offer(true, true);
    item_.object->relvaneText = L"Relvane text";
    item_.object->opcText = L"Opc.Item";
    CqxComPtr<IEnumFORMATETC> formats;
    ASSERT_EQ(S_OK, item_.object->EnumFormatEtc(DATADIR_GET, formats.Receive()));
    FORMATETC listed[8] = {};
    ULONG fetched = 0;
    EXPECT_EQ(S_FALSE, formats->Next(8, listed, &fetched));
    const CLIPFORMAT expected[] = {RegisterItemClipboardFormat(ItemClipboardFormat::kItemId),
                                   RegisterItemClipboardFormat(ItemClipboardFormat::kIdentityText),
                                   RegisterItemClipboardFormat(ItemClipboardFormat::kRelvane),
                                   RegisterItemClipboardFormat(ItemClipboardFormat::kOpc),
                                   CF_UNICODETEXT,
                                   CF_TEXT};
    ASSERT_EQ(std::size(expected), fetched);
    for (ULONG i = 0; i < fetched; ++i) {
        EXPECT_EQ(expected[i], listed[i].cfFormat) << i;
        EXPECT_EQ(nullptr, listed[i].ptd);
        EXPECT_EQ(static_cast<DWORD>(DVASPECT_CONTENT), listed[i].dwAspect);
        EXPECT_EQ(-1, listed[i].lindex);
        EXPECT_EQ(static_cast<DWORD>(TYMED_HGLOBAL), listed[i].tymed);
    }
    EXPECT_EQ(std::wstring(L"Relvane text") + L'\0', WideBlock(DataOf(item_.object, expected[2])));
    EXPECT_EQ(std::wstring(L"Opc.Item") + L'\0', WideBlock(DataOf(item_.object, expected[3])));
    FORMATETC request{expected[2], nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    EXPECT_EQ(S_OK, item_.object->QueryGetData(&request));
    // Offered, but the class has no text for it.
    item_.object->relvaneText.clear();
    // Empty beforehand, so the null hGlobal after the failure shows that the caller has nothing to
    // free.
    STGMEDIUM medium{};
    EXPECT_EQ(E_FAIL, item_.object->GetData(&request, &medium));
    EXPECT_EQ(nullptr, medium.hGlobal);
}

TEST_F(CzrItemUITest, TextKindsAnswerTheirTextAndId) {
    item_.object->SetTexts(L"Name", 5, L"Second", 6, 0);
    // Kinds 0 and 1 give their text and id. Kind 3 has module text id 0 here and answers S_FALSE;
    // 2 and 4 are not valid. In the cases without a text the id keeps its 99.
    const struct {
        ULONG kind;
        HRESULT result;
        const wchar_t* text;
        ULONG id;
    } cases[] = {{0, S_OK, L"Name", 5}, {1, S_OK, L"Second", 6}, {2, E_INVALIDARG, nullptr, 99},
                 {3, S_FALSE, nullptr, 99}, {4, E_INVALIDARG, nullptr, 99}};
    for (const auto& c : cases) {
        BSTR text = reinterpret_cast<BSTR>(1);
        ULONG id = 99;
        EXPECT_EQ(c.result, item_.object->GetText(c.kind, &text, &id)) << c.kind;
        EXPECT_EQ(c.id, id) << c.kind;
        if (c.text == nullptr) {
            EXPECT_EQ(nullptr, text) << c.kind;
        } else {
            EXPECT_EQ(std::wstring(c.text), std::wstring(text, SysStringLen(text))) << c.kind;
        }
        // Freed only where a text was expected. If one of the other cases went wrong, text might
        // still be the pointer 1, which must not be freed.
        SysFreeString(c.text != nullptr ? text : nullptr);
    }

    // Kind 3 is the path of the resource module, which must be known.
    Made other = Make();
    other.object->SetTexts(L"", 0, L"", 0, 7);
    BSTR text = reinterpret_cast<BSTR>(1);
    ULONG id = 99;
    EXPECT_EQ(E_FAIL, other.object->GetText(3, &text, &id)) << "no resource module";
    EXPECT_EQ(nullptr, text);
    HRESULT result = E_UNEXPECTED;
    char path[MAX_PATH] = {};
    {
        // The path is asked for and read while the module is in place; the comparison can wait
        // until after the block.
        const qx::test::ScopedResourceModule module(L"ZrSyx.dll");
        ASSERT_NE(nullptr, module.Get());
        result = other.object->GetText(3, &text, &id);
        GetModuleFileNameA(module.Get(), path, MAX_PATH);
    }
    wchar_t widePath[MAX_PATH] = {};
    // Builds the expected path by the narrow route, reading it as ANSI and widening it with the
    // thread's code page.
    MultiByteToWideChar(CP_THREAD_ACP, 0, path, -1, widePath, MAX_PATH);
    EXPECT_EQ(S_OK, result);
    EXPECT_EQ(7u, id);
    // Building a std::wstring from a null pointer is undefined, so a missing text becomes an empty
    // one and simply fails the check.
    EXPECT_EQ(std::wstring(widePath), std::wstring(text != nullptr ? text : L""));
    SysFreeString(text);
}

TEST_F(CzrItemUITest, StateIconsComeFromTheirIds) {
    // Icon 2 of the configuration tool's libraries exists; 99 does not.
    item_.object->SetIconId(1, -2);
    item_.object->SetIconId(2, -99);
    HICON icon = nullptr;
    EXPECT_EQ(S_OK, item_.object->GetIcon(1, &icon));
    EXPECT_NE(nullptr, icon);
    icon = reinterpret_cast<HICON>(1);
    // An id whose icon can't be found answers E_NOTIMPL, whereas a state with no id at all answers
    // E_FAIL.
    EXPECT_EQ(E_NOTIMPL, item_.object->GetIcon(2, &icon));
    EXPECT_EQ(nullptr, icon);
    EXPECT_EQ(E_POINTER, item_.object->GetIcon(1, nullptr));
}

TEST_F(CzrItemUITest, KeysGoToDeleteThenTheItemThenItsChildren) {
    framework_test::FakeHost host;
    framework_test::TestProvider* provider = nullptr;
    CqxComPtr<IzrProvider> providerHolder = framework_test::MakeProvider(&provider);
    // Makes host the place where delete requests arrive, so the test can count them.
    ASSERT_EQ(S_OK, provider->SetHostCallback(&host));
    QXIM identity;
    identity.number = 11;
    ASSERT_EQ(S_OK, item_.object->SetQXIM(identity));
    // The null second argument means that the item has no site, so its deletion goes to the host
    // through the provider.
    item_.object->Bind(&identity.id, nullptr, nullptr, nullptr, provider);
    Made child = Make();
    child.object->wantsKeys = true;
    item_.object->AddChild(child.object);

    // Delete on a deletable item without site or parent asks the host, whatever the host answers.
    item_.object->SetFlags(CzrItemUI::kFlagDeletable);
    EXPECT_EQ(S_OK, item_.object->HandleKey(WM_KEYDOWN, VK_DELETE, 0));
    ASSERT_EQ(1u, host.deleteRequests.size());
    // The request carries the identity set above, and the child never sees the key.
    EXPECT_EQ(11, host.deleteRequests[0].number);
    EXPECT_TRUE(child.object->keys.empty());

    // Not deletable, keys not wanted: the child gets the key.
    item_.object->SetFlags(0);
    EXPECT_EQ(S_OK, item_.object->HandleKey(WM_KEYDOWN, VK_DELETE, 0));
    EXPECT_EQ((std::vector<ULONG>{WM_KEYDOWN, VK_DELETE, 0}), child.object->keys);

    // Keys wanted: the item's answer counts unless it is S_FALSE.
    item_.object->wantsKeys = true;
    item_.object->keyAnswer = E_ACCESSDENIED;
    // An answer other than S_FALSE ends the journey, errors included. The child's 3 numbers below
    // are still those of the earlier Delete key.
    EXPECT_EQ(E_ACCESSDENIED, item_.object->HandleKey(WM_KEYUP, 'A', 0));
    EXPECT_EQ((std::vector<ULONG>{WM_KEYUP, 'A', 0}), item_.object->keys);
    EXPECT_EQ(3u, child.object->keys.size());
    // S_FALSE means not handled, so the key moves on to the child and the child's answer becomes
    // the result.
    item_.object->keyAnswer = S_FALSE;
    child.object->keyAnswer = E_FAIL;
    EXPECT_EQ(E_FAIL, item_.object->HandleKey(WM_KEYUP, 'B', 0)) << "the last child's answer";
    EXPECT_EQ(6u, child.object->keys.size());
    EXPECT_EQ(1u, host.deleteRequests.size());

    // With a site, deleting is the site's business.
    CqxComPtr<IzrProvider> site = framework_test::MakeProvider();
    Made sited = Make();
    // This time the second argument is a site, so Delete succeeds and the host's count stays at 1.
    sited.object->Bind(&identity.id, site.Get(), nullptr, nullptr, provider);
    EXPECT_EQ(S_OK, sited.object->Delete(1));
    EXPECT_EQ(1u, host.deleteRequests.size());
    // The item lets go before the provider is shut down, and both happen before the host is
    // checked for remaining references.
    sited.unknown.Reset();
    provider->Shutdown();
    framework_test::ExpectReleased(host);
}

TEST_F(CzrItemUITest, EventsReachTheirOwnOperations) {
    for (ULONG code = 0; code <= 9; ++code) {
        // The argument 100 + code ties each event to its own operation; event 3, for instance,
        // must be recorded as 3, 103. Code 9 belongs to none and records nothing.
        EXPECT_EQ(code == 9 ? S_FALSE : S_OK, item_.object->OnEvent(code, 100 + code)) << code;
    }
    std::vector<ULONG> expected;
    for (ULONG code = 0; code <= 8; ++code) {
        expected.insert(expected.end(), {code, 100 + code});
    }
    EXPECT_EQ(expected, item_.object->events);
    item_.object->event6Answer = false;
    // The answer of operation 6 reaches the caller: false becomes E_FAIL.
    EXPECT_EQ(E_FAIL, item_.object->OnEvent(6, 0));
}

TEST_F(CzrItemUITest, IdListIsWhatTheClassCollects) {
    item_.object->idList = {3, 1, 4};
    ULONG* ids = nullptr;
    ULONG count = 0;
    ASSERT_EQ(S_OK, item_.object->GetIdList(5, &ids, &count));
    EXPECT_EQ(5u, item_.object->idListArgument);
    ASSERT_EQ(3u, count);
    // The order is kept as collected; the list is neither sorted nor rearranged.
    EXPECT_EQ((std::vector<ULONG>{3, 1, 4}), std::vector<ULONG>(ids, ids + count));
    CoTaskMemFree(ids);

    // CollectIdList still fills in the three ids, but its error is passed on and the caller gets a
    // null list and a count of 0.
    item_.object->idListAnswer = E_ACCESSDENIED;
    ids = reinterpret_cast<ULONG*>(1);
    count = 7;
    EXPECT_EQ(E_ACCESSDENIED, item_.object->GetIdList(5, &ids, &count));
    EXPECT_EQ(nullptr, ids);
    EXPECT_EQ(0u, count);

    item_.object->idListAnswer = S_OK;
    // Refuses the block that would carry the ids to the caller. The collecting itself succeeds, so
    // the error can come only from that allocation, and the refusal is lifted again right after
    // the call.
    spy_->Refuse(1);
    EXPECT_EQ(E_OUTOFMEMORY, item_.object->GetIdList(5, &ids, &count));
    spy_->Refuse(0);
    EXPECT_EQ(nullptr, ids);
}

}  // namespace

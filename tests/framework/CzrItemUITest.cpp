// The item UI base: children, clipboard data, texts, icons and events.

#include "framework/CQXComPolyObject.h"
#include "framework/CqxBSTR.h"
#include "framework/CzrItemUI.h"
#include "framework/ItemClipboardFormats.h"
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
        if (*records == nullptr) {
            return E_OUTOFMEMORY;
        }
        for (ULONG i = 0; i < childRecords; ++i) {
            (*records)[i].Init();
            (*records)[i].number = static_cast<LONG>(i + 1);
            (*records)[i].furtherTypes = static_cast<GUID*>(CoTaskMemAlloc(sizeof(GUID)));
            (*records)[i].furtherTypeCount = (*records)[i].furtherTypes != nullptr ? 1 : 0;
        }
        *count = childRecords;
        return S_OK;
    }

    void AddChild(IzrItemUI* child) { CzrRouter<IzrItemUI>::AddTarget(child); }
    void SetIconId(ULONG state, LONG id) { iconIds_[state] = id; }

protected:
    TestItemUI() = default;
    ~TestItemUI() override = default;
};

class CzrItemUITest : public qx::test::TaskMemCheckedTest {
protected:
    struct Made {
        CqxComPtr<IUnknown> unknown;
        TestItemUI* object = nullptr;
    };

    static Made Make() {
        CQXComPolyObject<TestItemUI>* poly = nullptr;
        CQXComPolyObject<TestItemUI>::CreateInstance(nullptr, &poly);
        Made made;
        poly->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(made.unknown.Receive()));
        made.object = poly->GetContainedObject();
        return made;
    }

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

    ULONG count = 7;
    QXIM* records = reinterpret_cast<QXIM*>(1);
    ASSERT_EQ(S_OK, item_.object->GetChildIds(0, &count, &records));
    ASSERT_EQ(5u, count);
    const LONG numbers[] = {1, 2, 1, 2, 3};
    for (ULONG i = 0; i < count; ++i) {
        EXPECT_EQ(numbers[i], records[i].number);
        records[i].Clear();
    }
    CoTaskMemFree(records);

    // Every refused request: either everything that could be had, or nothing at all.
    const size_t liveBefore = spy_->LiveBlocks();
    bool refusedGrowth = false;
    for (std::uint32_t refused = 1; refused <= 16; ++refused) {
        spy_->Refuse(refused);
        count = 7;
        records = reinterpret_cast<QXIM*>(1);
        const HRESULT result = item_.object->GetChildIds(0, &count, &records);
        spy_->Refuse(0);
        if (result == E_OUTOFMEMORY) {
            refusedGrowth = true;
            EXPECT_EQ(0u, count);
            EXPECT_EQ(nullptr, records);
        } else {
            ASSERT_EQ(S_OK, result) << refused;
            for (ULONG i = 0; i < count; ++i) {
                records[i].Clear();
            }
            CoTaskMemFree(records);
        }
        EXPECT_EQ(liveBefore, spy_->LiveBlocks()) << "refused request " << refused;
    }
    EXPECT_TRUE(refusedGrowth);
}

TEST_F(CzrItemUITest, ChildIdsWithoutChildrenAreNone) {
    ULONG count = 7;
    QXIM* records = reinterpret_cast<QXIM*>(1);
    EXPECT_EQ(S_FALSE, item_.object->GetChildIds(0, &count, &records));
    EXPECT_EQ(0u, count);
    EXPECT_EQ(nullptr, records);
    EXPECT_EQ(E_POINTER, item_.object->GetChildIds(0, nullptr, &records));
}

HGLOBAL DataOf(TestItemUI* object, CLIPFORMAT format) {
    FORMATETC request{format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM medium{};
    EXPECT_EQ(S_OK, object->GetData(&request, &medium));
    EXPECT_EQ(static_cast<DWORD>(TYMED_HGLOBAL), medium.tymed);
    return medium.hGlobal;
}

TEST_F(CzrItemUITest, AnsiTextIsSizedByItsConversion) {
    const std::wstring texts[] = {L"abc", L"", L"\u00E4\u00F6\u00FC \u20AC \u4E2D\u6587"};
    for (const std::wstring& text : texts) {
        item_.object->name = text;
        HGLOBAL block = DataOf(item_.object, CF_TEXT);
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
    EXPECT_EQ(8u, GlobalSize(unicode));
    GlobalFree(unicode);
    HGLOBAL id = DataOf(item_.object, RegisterItemClipboardFormat(ItemClipboardFormat::kItemId));
    EXPECT_EQ(16u, GlobalSize(id));
    GlobalFree(id);
}

TEST_F(CzrItemUITest, OnlyOfferedFormatsAreListedAndRendered) {
    CqxComPtr<IEnumFORMATETC> formats;
    EXPECT_EQ(E_FAIL, item_.object->EnumFormatEtc(DATADIR_SET, formats.Receive()));
    ASSERT_EQ(S_OK, item_.object->EnumFormatEtc(DATADIR_GET, formats.Receive()));
    FORMATETC listed[8] = {};
    ULONG fetched = 0;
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
    EXPECT_EQ(E_FAIL, item_.object->GetIcon(4, &icon));
    EXPECT_EQ(nullptr, icon);
    icon = reinterpret_cast<HICON>(1);
    EXPECT_EQ(E_FAIL, item_.object->GetIcon(0, &icon)) << "no icon id for the state";
    EXPECT_EQ(nullptr, icon);

    EXPECT_EQ(S_OK, item_.object->OnEvent(6, 0));
    EXPECT_EQ(S_FALSE, item_.object->OnEvent(9, 0));
    // The Delete key on an item that may not be deleted goes nowhere.
    EXPECT_EQ(S_FALSE, item_.object->HandleKey(WM_KEYDOWN, VK_DELETE, 0));

    ULONG* ids = reinterpret_cast<ULONG*>(1);
    ULONG count = 7;
    EXPECT_EQ(S_OK, item_.object->GetIdList(0, &ids, &count));
    EXPECT_EQ(0u, count);
    EXPECT_NE(nullptr, ids);
    CoTaskMemFree(ids);

    CqxComPtr<IzrEnumItemUIAttributes> attributes;
    EXPECT_EQ(S_FALSE, item_.object->EnumAttributes(attributes.Receive()));
    EXPECT_FALSE(attributes);
    CqxComPtr<IzrProvider3> provider;
    EXPECT_EQ(S_OK, item_.object->GetProvider3(provider.Receive()));
    EXPECT_FALSE(provider);
}

}  // namespace

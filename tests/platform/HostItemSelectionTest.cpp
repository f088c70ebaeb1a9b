// The stand-in host's walk over the items below an item with a project-item selector.

#include "HostProject.h"
#include "HostProjectItem.h"
#include "framework/CqxBSTR.h"
#include "support/HostItemTypes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using projectkit::kFolderType;

// Visits are recorded by name; the answers come from the item's name.
class ScriptedSelector : public IovProjectItemSelector {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, __uuidof(IovProjectItemSelector))) {
            *out = this;
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    // Nothing is deleted at zero, because the selector lives on the test's stack. The count only
    // shows whether the host gave back every reference it took.
    ULONG STDMETHODCALLTYPE Release() override { return --references; }

    // Names beginning with "S" are selected, "X" keeps the walk out of the children, "F" fails.
    HRESULT STDMETHODCALLTYPE Select(IovProjectItem* item, ULONG* descend) override {
        // The host presets the flag to 1, so a selector that writes nothing lets the walk go on
        // into the children.
        EXPECT_EQ(1u, *descend);
        CqxBSTR name;
        item->GetName(name.Receive());
        const std::wstring text = name.Get();
        visited.push_back(text);
        if (text[0] == L'X') {
            *descend = 0;
        }
        // "F" is tested first and ends the walk with an error. S_OK selects the item and S_FALSE
        // passes over it, so an "X" item is not selected and its children are not visited either.
        return text[0] == L'F' ? E_ABORT : text[0] == L'S' ? S_OK : S_FALSE;
    }

    ULONG references = 0;
    std::vector<std::wstring> visited;
};

class HostItemSelectionTest : public ::testing::Test {
protected:
    void TearDown() override {
        project_->Close();
        project_.Reset();
        EXPECT_EQ(0, HostLiveObjectCount());
    }

    HostComPtr<HostProject> project_ = HostProject::Create();
};

// Reads an output object to its end and returns the item names in order. When the object is no
// item enumerator, the expectation fails and the null check in the loop keeps the test from
// crashing.
std::vector<std::wstring> Names(IUnknown* output) {
    HostComPtr<IovEnumProjectItem> items;
    EXPECT_EQ(S_OK, items.QueryFrom(output));
    std::vector<std::wstring> names;
    IovProjectItem* item = nullptr;
    while (items && items->Next(1, &item, nullptr) == S_OK) {
        CqxBSTR name;
        item->GetName(name.Receive());
        names.emplace_back(name.Get());
        item->Release();
    }
    return names;
}

TEST_F(HostItemSelectionTest, WalksBelowDepthFirstAndHandsOutWhatWasSelected) {
    HostComPtr<HostProjectItem> top = project_->Root()->AddChild(kFolderType, L"Top");
    HostComPtr<HostProjectItem> a = top->AddChild(kFolderType, L"A");
    a->AddChild(kFolderType, L"S1");
    HostComPtr<HostProjectItem> closed = top->AddChild(kFolderType, L"X closed");
    closed->AddChild(kFolderType, L"S hidden");
    top->AddChild(kFolderType, L"S2");

    ScriptedSelector selector;
    HostComPtr<IUnknown> output;
    // A is passed over but entered, so S1 is reached and selected. "X closed" is visited but
    // closes its subtree, so "S hidden" is never asked about. S2 follows, and Top itself is not
    // offered to the selector.
    ASSERT_EQ(S_OK, top->SelectItems(&selector, output.Receive()));
    EXPECT_EQ((std::vector<std::wstring>{L"A", L"S1", L"X closed", L"S2"}), selector.visited);
    EXPECT_EQ((std::vector<std::wstring>{L"S1", L"S2"}), Names(output.Get()));
    output.Reset();
    // Checked with the output already released, so the walk and its result together must have left
    // no reference on the selector.
    EXPECT_EQ(0u, selector.references);

    // Without an output the walk still runs.
    selector.visited.clear();
    EXPECT_EQ(S_OK, a->SelectItems(&selector, nullptr));
    EXPECT_EQ((std::vector<std::wstring>{L"S1"}), selector.visited);
}

TEST_F(HostItemSelectionTest, AFailingSelectorOrNoneEndsTheWalk) {
    HostComPtr<HostProjectItem> top = project_->Root()->AddChild(kFolderType, L"Top");
    top->AddChild(kFolderType, L"F fails");
    top->AddChild(kFolderType, L"S after");
    ScriptedSelector selector;
    // The out pointer starts as something other than null, to show that a failing walk clears it.
    // It is a raw pointer, so nothing tries to release this made-up value.
    IUnknown* output = reinterpret_cast<IUnknown*>(&selector);
    EXPECT_EQ(E_ABORT, top->SelectItems(&selector, &output));
    EXPECT_EQ(nullptr, output);
    // The walk stops at the first failure: "S after" comes later and is never visited.
    EXPECT_EQ((std::vector<std::wstring>{L"F fails"}), selector.visited);
    EXPECT_EQ(E_POINTER, top->SelectItems(nullptr, &output));
    // The selector is passed as a plain COM object and asked for its interface. A project item is
    // a valid object without that interface, so the result differs from the one for null.
    EXPECT_EQ(E_NOINTERFACE, top->SelectItems(static_cast<IovProjectItem*>(top.Get()), &output));
    EXPECT_EQ(0u, selector.references);
}

} // namespace

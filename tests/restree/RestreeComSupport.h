#pragma once

// Component-object helpers of the resource tree's host face: an owner over a fixture tree, a
// counting host observer and readers of the arrays that the adapters hand out.

#include "RestreeTestSupport.h"

#include "framework/CqxBSTR.h"
#include "framework/CqxComPtr.h"
#include "framework/InterfaceArrayHolder.h"
#include "host/ResourceTreeNode.h"
#include "source/c/ovhw/ResTreeOwner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ovhw::test {

// An owner whose root is loaded from a fixture file on first need.
class FixtureOwner : public ResTreeOwner {
public:
    explicit FixtureOwner(const wchar_t* fixture = L"chassis.xml") : fixture_(fixture) {}

    HRESULT createRootResult = S_OK;
    HRESULT onRootCreatedResult = S_OK;
    int rootsCreated = 0;

    // The root adapter, through the owner as the host asks for it.
    CqxComPtr<IovhwResourceTreeNode5> Root() {
        CqxComPtr<IovhwResourceTreeNode5> root;
        EXPECT_EQ(S_OK, getInterface(__uuidof(IovhwResourceTreeNode5), nullptr, nullptr,
                                     reinterpret_cast<void**>(root.Receive())));
        return root;
    }

protected:
    HRESULT createRoot(ResTreeNode** root) override {
        ++rootsCreated;
        if (FAILED(createRootResult)) {
            return createRootResult;
        }
        auto made = std::make_unique<ResTreeNode>(Text(), T(L"ProviderResourceTreeRoot"), false);
        made->installIncludePathResolver(&resolver_);
        const HRESULT loaded =
            made->loadFromFile(AnsiText(FixtureResolver::Fixture(T(fixture_))), false, nullptr);
        if (FAILED(loaded)) {
            return loaded;
        }
        *root = made.release();
        return S_OK;
    }
    HRESULT onRootCreated(ResTreeNode*) override { return onRootCreatedResult; }

private:
    const wchar_t* fixture_;
    FixtureResolver resolver_;
};

// The library keeps a few texts for the whole process once first needed (the language of
// localized texts, the path separator); a leak-checked suite fills them before its spy counts.
inline void FillProcessTextCaches() {
    FixtureOwner owner;
    CqxComPtr<IovhwResourceTreeNode5> root = owner.Root();
    UniqueBstrArray names;
    root->GetDescendantNamesEx(nullptr, L"", TRUE, L"", names.CountAddress(), names.Receive(), nullptr);
}

// A host observer that records what it hears and counts its references.
class RecordingHostObserver : public IovhwResourceTreeNodeObserver {
public:
    struct Call {
        std::wstring path;
        ULONG bits;
        ULONG cookie;
    };

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, __uuidof(IovhwResourceTreeNodeObserver))) {
            *out = this;
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    ULONG STDMETHODCALLTYPE Release() override { return --references; }
    HRESULT STDMETHODCALLTYPE OnNodeChanged(IovhwResourceTreeNode* node, ULONG bits, ULONG cookie) override {
        CqxBSTR path;
        node->GetPath(path.Receive());
        calls.push_back({path.Get() != nullptr ? std::wstring(path.Get()) : L"", bits, cookie});
        return S_OK;
    }

    ULONG references = 0;
    std::vector<Call> calls;
};

inline std::vector<std::wstring> Texts(const UniqueBstrArray& array) {
    std::vector<std::wstring> texts;
    for (BSTR text : array) {
        texts.emplace_back(text != nullptr ? text : L"<null>");
    }
    return texts;
}

// The paths of the nodes of an adapter array.
inline std::vector<std::wstring> Paths(const InterfaceArrayHolder<IovhwResourceTreeNode>& nodes) {
    std::vector<std::wstring> paths;
    for (IovhwResourceTreeNode* node : nodes) {
        CqxBSTR path;
        EXPECT_EQ(S_OK, node->GetPath(path.Receive()));
        paths.emplace_back(path.Get());
    }
    return paths;
}

inline std::wstring TextOf(const CqxBSTR& text) {
    return text.Get() != nullptr ? std::wstring(text.Get()) : L"<null>";
}

inline CqxComPtr<IovhwResourceTreeNode5> Find(IovhwResourceTreeNode* from, const wchar_t* path) {
    CqxComPtr<IovhwResourceTreeNode> found;
    EXPECT_EQ(S_OK, from->FindNode(path, nullptr, nullptr, found.Receive())) << path;
    CqxComPtr<IovhwResourceTreeNode5> node;
    node.QueryFrom(found.Get());
    return node;
}

} // namespace ovhw::test

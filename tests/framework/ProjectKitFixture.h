#pragma once

// A stand-in host project with a provider whose item objects are real CzrProjectItemUI objects,
// created and bound the way the host and the item-type registration do it.

#include "HostObject.h"
#include "HostProject.h"
#include "HostServicesObject.h"
#include "framework/CQXComObject.h"
#include "framework/CQXComPolyObject.h"
#include "framework/CzrProjectItemUI.h"
#include "framework/CzrProvider.h"
#include "host/ItemObject.h"
#include "support/HostItemTypes.h"

#include <gtest/gtest.h>

#include <string>

namespace projectkit {

// A project item UI whose icon image and custom warning a test sets.
class TestItem : public CzrProjectItemUI {
public:
    QX_BEGIN_INTERFACE_MAP(TestItem, IzrProjectItemUI)
    QX_INTERFACE_ENTRY_CHAIN(CzrProjectItemUI)
    QX_END_INTERFACE_MAP()

    void SetIconImage(const wchar_t* name) { iconImagePath_ = name; }
    void SetFlagsField(ULONG flags) { itemFlags_ = flags; }

protected:
    TestItem() = default;
    ~TestItem() override = default;
};

// An item that takes part in deployments with its host item's name as key text.
class TestDeployedItem : public TestItem, public IovAssemblyDeploymentSupport {
public:
    QX_BEGIN_INTERFACE_MAP(TestDeployedItem, IovAssemblyDeploymentSupport)
    QX_INTERFACE_ENTRY_CHAIN(TestItem)
    QX_END_INTERFACE_MAP()

    HRESULT STDMETHODCALLTYPE Method3() noexcept override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetDeploymentKeyText(BSTR* text) noexcept override { return GetName(text); }
    HRESULT STDMETHODCALLTYPE Method5() noexcept override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Method6() noexcept override { return E_NOTIMPL; }

protected:
    TestDeployedItem() = default;
    ~TestDeployedItem() override = default;
};

// Creates, identifies, aggregates, binds and enters an item object as the registration does.
template <class T>
HRESULT CreateBoundItem(CzrProvider* provider, const QXIM* item, IUnknown* outer, IUnknown** out,
                        CzrItemUI** created = nullptr) {
    CQXComPolyObject<T>* poly = nullptr;
    CQXComPolyObject<T>::CreateInstance(outer, &poly);
    CqxComPtr<IUnknown> unknown;
    poly->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(unknown.Receive()));
    T* object = poly->GetContainedObject();
    object->SetQXIM(*item);
    object->OnCreated(unknown.Get());
    object->SetOuterItemUI(outer);
    object->Bind(&item->id, nullptr, nullptr, provider->GetHostSite2(), provider);
    provider->EnterItemInMapB(*item, object);
    provider->EnterItemInMapA(*item, object);
    if (created != nullptr) {
        *created = object;
    }
    *out = unknown.Detach();
    return S_OK;
}

// Makes TestItem objects for kFolderType and TestDeployedItem objects for every other type.
class TestProvider : public CzrProvider {
public:
    QX_BEGIN_INTERFACE_MAP(TestProvider, IzrProvider)
    QX_INTERFACE_ENTRY_CHAIN(CzrProvider)
    QX_END_INTERFACE_MAP()

    HRESULT CreateItemUI(const QXIM* item, IUnknown* outer, IUnknown** out) override {
        if (IsEqualGUID(item->type, kFolderType)) {
            return CreateBoundItem<TestItem>(this, item, outer, out);
        }
        return CreateBoundItem<TestDeployedItem>(this, item, outer, out);
    }

protected:
    TestProvider() = default;
    ~TestProvider() override = default;
};

// The item object of a host item as the module's class.
template <class T = TestItem>
T* ItemObjectOf(HostProjectItem* item) {
    CqxComPtr<IzrProjectItemUI> itemUI;
    if (FAILED(itemUI.QueryFrom(static_cast<IovProjectItem*>(item)))) {
        return nullptr;
    }
    return dynamic_cast<T*>(itemUI.Get());
}

// A project with a connected TestProvider; every kit object and item object is gone at the end.
class ProjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        project_ = HostProject::Create();
        CQXComObject<TestProvider>* provider = nullptr;
        ASSERT_EQ(S_OK, CQXComObject<TestProvider>::CreateInstanceAddRef(&provider));
        provider_.Attach(provider);
        provider_->Register();
        ASSERT_EQ(S_OK, project_->ConnectProvider(static_cast<IzrProvider*>(provider_.Get())));
    }

    void TearDown() override {
        project_->Close();
        project_.Reset();
        provider_.Reset();
        EXPECT_EQ(0, HostLiveObjectCount()) << "kit objects left behind";
    }

    HostProjectItem* Root() const { return project_->Root(); }
    IovHostServices* Services() const { return project_->Services(); }

    HostComPtr<HostProject> project_;
    CqxComPtr<CQXComObject<TestProvider>> provider_;
};

}  // namespace projectkit

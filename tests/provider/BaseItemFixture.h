#pragma once

// Item objects on the provider's item bases, made through the framework's poly object by a
// registration record as the registry makes them, aggregated into stand-in host items and
// bound to them as the host binds them.

#include "ProviderTestSupport.h"

#include "HostObject.h"
#include "HostProject.h"
#include "HostProviderHost.h"
#include "framework/CQXComObject.h"
#include "model/CCommonLogicItem.h"
#include "model/LiveLogicItems.h"
#include "provider/CBaseItem.h"
#include "provider/COVProvider.h"
#include "provider/CommandMapItem.h"
#include "provider/CzrpBindableItemInfoT.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace provider_test {

// A type of the tests' own, so that no registry record of the module answers it.
inline const GUID kTestItemType = GuidOf(L"{6A0C2E57-3B1D-4F88-9E42-D7C5A1B0F3E9}");

// An item class on the bases with commands of its own (RegisterCommands) and a check on the
// target that answers what the test sets.
class TestBaseItem
    : public qx::ecat::configurator::ov::CommandMapItem<TestBaseItem, qx::ecat::configurator::ov::CBaseItem> {
public:
    QX_BEGIN_INTERFACE_MAP(TestBaseItem, qx::ecat::configurator::ov::IqxECATOVProviderAction)
    QX_INTERFACE_ENTRY_CHAIN(qx::ecat::configurator::ov::CBaseItem)
    QX_END_INTERFACE_MAP()

    HRESULT STDMETHODCALLTYPE VerifyOnTarget(bool upward, bool downward) noexcept override {
        verifyCalls.push_back({upward, downward});
        return verifyResult;
    }
    HRESULT STDMETHODCALLTYPE BindToHost() noexcept override {
        const HRESULT bound = CzrProjectItemUI::BindToHost();
        return FAILED(bound) ? bound : BindHostServices();
    }
    qx::kfe::StringBase<char> GetTypeName() override { return "PaxumECAT Test"; }

    void Run() { runs.push_back(0xFFFFFFFF); }
    void RunIndex(ULONG index) { runs.push_back(index); }
    void ReadStatus(CommandStatusRecord* record) { record->flags |= 0x100; }

    static void RegisterCommands();

    HRESULT verifyResult = S_OK;
    std::vector<std::pair<bool, bool>> verifyCalls;
    std::vector<ULONG> runs;

protected:
    TestBaseItem() = default;
    ~TestBaseItem() override = default;
};

// The module's provider, with TestBaseItem objects for kTestItemType.
class BaseItemProvider : public qx::ecat::configurator::ov::COVProvider {
public:
    QX_BEGIN_INTERFACE_MAP(BaseItemProvider, IovProjectProvider2)
    QX_INTERFACE_ENTRY_CHAIN(qx::ecat::configurator::ov::COVProvider)
    QX_END_INTERFACE_MAP()

    HRESULT CreateItemUI(const QXIM* request, IUnknown* outer, IUnknown** out) override {
        if (request != nullptr && ::IsEqualGUID(request->type, kTestItemType)) {
            CzrpItemUIInfoT<TestBaseItem> record(true, GUID_NULL);
            return record.CreateObject(request, nullptr, outer, out, this);
        }
        return COVProvider::CreateItemUI(request, outer, out);
    }

protected:
    BaseItemProvider() = default;
    ~BaseItemProvider() override = default;
};

// A project with the provider connected; every kit object is gone at the end.
class BaseItemTest : public ::testing::Test {
protected:
    void SetUp() override {
        CQXComObject<BaseItemProvider>* provider = nullptr;
        ASSERT_EQ(S_OK, CQXComObject<BaseItemProvider>::CreateInstanceAddRef(&provider));
        provider_.Attach(provider);
        ASSERT_EQ(S_OK, project_->ConnectProvider(static_cast<IzrProvider*>(provider_.Get())));
    }
    void TearDown() override {
        project_->Close();
        project_.Reset();
        provider_.Reset();
        EXPECT_EQ(0, HostLiveObjectCount()) << "kit objects left behind";
    }

    // A test item under parent whose "_logicItemPtr" names logicItem (none for null), bound.
    HostComPtr<HostProjectItem> AddItem(HostProjectItem* parent, const wchar_t* name,
                                        const qx::ecat::configurator::logic::CCommonLogicItem* logicItem,
                                        HRESULT* bound = nullptr) {
        HostComPtr<HostProjectItem> item = parent->AddChild(kTestItemType, name);
        if (logicItem != nullptr) {
            item->Bag()->SetInt32(L"_logicItemPtr", qx::ecat::configurator::logic::ToLogicItemPtr(logicItem), 0);
        }
        CqxComPtr<IzrBindable2> bindable;
        EXPECT_EQ(S_OK, bindable.QueryFrom(static_cast<IovProjectItem*>(item.Get())));
        const HRESULT result = bindable ? bindable->BindToHost() : E_NOINTERFACE;
        if (bound != nullptr) {
            *bound = result;
        } else {
            EXPECT_EQ(S_OK, result);
        }
        return item;
    }

    static TestBaseItem* ObjectOf(HostProjectItem* item) {
        CqxComPtr<IzrProjectItemUI> itemUI;
        if (FAILED(itemUI.QueryFrom(static_cast<IovProjectItem*>(item)))) {
            return nullptr;
        }
        return dynamic_cast<TestBaseItem*>(itemUI.Get());
    }

    template <class I>
    static CqxComPtr<I> Query(HostProjectItem* item) {
        CqxComPtr<I> part;
        EXPECT_EQ(S_OK, part.QueryFrom(static_cast<IovProjectItem*>(item)));
        return part;
    }

    static std::wstring Text(const HostProjectItem* item, const wchar_t* key) {
        const HostProperty* property = item->Bag()->Find(key);
        return property != nullptr ? property->text : L"<none>";
    }

    static bool IsLive(const qx::ecat::configurator::logic::CCommonLogicItem* item) {
        return qx::ecat::configurator::logic::LiveLogicItems::Find(
                   qx::ecat::configurator::logic::ToLogicItemPtr(item)) != nullptr;
    }

    HostComPtr<HostProject> project_ = HostProject::Create();
    CqxComPtr<CQXComObject<BaseItemProvider>> provider_;
};

} // namespace provider_test

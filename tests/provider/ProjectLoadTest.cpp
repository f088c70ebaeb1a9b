// Loading a project into the model: real-time targets and masters get their logic items,
// linked through "_logicItemPtr"; a second load keeps them; the project check reports a chassis
// that is no longer supported.

#include "ProviderTestSupport.h"

#include "HostProject.h"
#include "HostProjectItem.h"
#include "model/CMasterLogicItem.h"
#include "model/CTargetLogicItem.h"
#include "model/LiveLogicItems.h"

#include <host/ProjectProvider.h>

#include <gtest/gtest.h>

#include <string>

namespace provider_test {
namespace {

using qx::ecat::configurator::logic::CMasterLogicItem;
using qx::ecat::configurator::logic::CTargetLogicItem;
using qx::ecat::configurator::logic::ResolveLogicItem;

class ProjectLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(S_OK, hostProject_->ConnectProvider(provider_.Get()));
        projectProvider_ = Part<IovProjectProvider>(provider_.Get());
        ASSERT_EQ(S_OK, projectProvider_->AttachProject(Site()));
    }
    void TearDown() override {
        projectProvider_->DetachProject(Site());
        projectProvider_.Reset();
        hostProject_->Close();
    }

    IUnknown* Site() const { return static_cast<IovProject*>(hostProject_.Get()); }

    HostComPtr<HostProjectItem> AddTarget(const std::wstring& name, const wchar_t* alias) {
        HostComPtr<HostProjectItem> target = hostProject_->Root()->AddChild(kTargetTypes[0], name);
        target->Bag()->SetText(L"alias.value", alias, 1);
        return target;
    }

    static HostComPtr<HostProjectItem> AddMaster(HostProjectItem& target, const std::wstring& name, ULONG adapter) {
        HostComPtr<HostProjectItem> master = target.AddChild(kMasterType, name);
        master->Bag()->SetUInt32(L"ECAT.Adapter.Index", adapter, 1);
        master->Bag()->SetText(L"ECAT.Name", name.c_str(), 1);
        master->Bag()->SetUInt32(L"ECAT.Master.CyclicPercentage", 40, 1);
        master->Bag()->SetInt32(L"ECAT.Master.UserShift", -25, 1);
        master->Bag()->SetBool(L"ECAT.Master.LRWEnabled", TRUE, 1);
        master->Bag()->SetText(L"ECAT.Master.Comments", L"line 2", 1);
        return master;
    }

    static LONG Link(const HostProjectItem& item) {
        LONG value = 0;
        EXPECT_EQ(S_OK, item.Bag()->GetInt32(L"_logicItemPtr", &value)) << "no link on the item";
        return value;
    }

    CqxComPtr<IzrProvider> provider_ = NewProvider();
    HostComPtr<HostProject> hostProject_ = HostProject::Create();
    CqxComPtr<IovProjectProvider> projectProvider_;
};

TEST_F(ProjectLoadTest, TargetsAndMastersAreLinkedToLogicItemsBuiltFromTheirKeys) {
    const auto target = AddTarget(L"Line", L"192.168.10.20");
    const auto first = AddMaster(*target.Get(), L"Upper", 1);
    const auto second = AddMaster(*target.Get(), L"Lower", 2);
    target->AddChild(kForeignType, L"Notes");

    ASSERT_EQ(S_OK, projectProvider_->LoadProject(Site()));

    auto* const targetItem = ResolveLogicItem<CTargetLogicItem>(Link(*target.Get()));
    ASSERT_NE(nullptr, targetItem);
    EXPECT_EQ(qx::kfe::StringBase<char>("192.168.10.20"), targetItem->GetAddress());
    ASSERT_EQ(2u, targetItem->GetChildCount());
    const struct {
        const HostProjectItem* item;
        const wchar_t* name;
        ULONG adapter;
    } masters[] = {{first.Get(), L"Upper", 1}, {second.Get(), L"Lower", 2}};
    for (const auto& row : masters) {
        auto* const master = ResolveLogicItem<CMasterLogicItem>(Link(*row.item));
        ASSERT_NE(nullptr, master) << row.name;
        EXPECT_EQ(targetItem, master->GetParent());
        EXPECT_EQ(qx::kfe::StringBase<wchar_t>(row.name), master->GetName());
        EXPECT_EQ(row.adapter, master->GetAdapterIndex());
        EXPECT_EQ(40u, master->GetCyclicPercentage());
        EXPECT_EQ(-25, master->GetUserShift());
        EXPECT_TRUE(master->IsLRWEnabled());
        EXPECT_EQ(qx::kfe::StringBase<wchar_t>(L"line 2"), master->GetComments());
        EXPECT_TRUE(::IsEqualGUID(row.item->Id(), master->GetHostItemId()));
        // The link is the host's runtime property: never saved with the project.
        EXPECT_FALSE(row.item->Bag()->Find(L"_logicItemPtr")->persist);
    }
}

TEST_F(ProjectLoadTest, ASecondLoadKeepsTheLogicItemsTheItemsStillName) {
    const auto target = AddTarget(L"Line", L"192.168.10.20");
    const auto master = AddMaster(*target.Get(), L"Upper", 1);
    ASSERT_EQ(S_OK, projectProvider_->LoadProject(Site()));
    const LONG targetLink = Link(*target.Get());
    const LONG masterLink = Link(*master.Get());
    master->Bag()->SetUInt32(L"ECAT.Master.CyclicPercentage", 65, 1);

    ULONG count = 9;
    BSTR* titles = nullptr;
    BSTR* texts = nullptr;
    ASSERT_EQ(S_OK, Part<IovProjectProvider>(provider_.Get())->ValidateProject(Site(), &count, &titles, &texts));
    EXPECT_EQ(0u, count);
    EXPECT_EQ(targetLink, Link(*target.Get()));
    EXPECT_EQ(masterLink, Link(*master.Get()));
    auto* const targetItem = ResolveLogicItem<CTargetLogicItem>(targetLink);
    ASSERT_NE(nullptr, targetItem);
    EXPECT_EQ(1u, targetItem->GetChildCount()) << "no second master beside the first";
    EXPECT_EQ(65u, ResolveLogicItem<CMasterLogicItem>(masterLink)->GetCyclicPercentage()) << "read again";
}

TEST_F(ProjectLoadTest, ALinkThatNamesNoLiveTargetGivesTheItemANewOne) {
    const auto target = AddTarget(L"Line", L"10.0.0.7");
    target->Bag()->SetInt32(L"_logicItemPtr", 0x1234, 0);
    ASSERT_EQ(S_OK, projectProvider_->LoadProject(Site()));
    auto* const targetItem = ResolveLogicItem<CTargetLogicItem>(Link(*target.Get()));
    ASSERT_NE(nullptr, targetItem);
    EXPECT_EQ(qx::kfe::StringBase<char>("10.0.0.7"), targetItem->GetAddress());
}

TEST_F(ProjectLoadTest, OnlyRealTimeTargetsAndTheMastersBelowThemAreLoaded) {
    const auto folder = hostProject_->Root()->AddChild(kForeignType, L"Folder");
    const auto stray = AddMaster(*folder.Get(), L"Stray", 3);
    ASSERT_EQ(S_OK, projectProvider_->LoadProject(Site()));
    EXPECT_EQ(nullptr, stray->Bag()->Find(L"_logicItemPtr"));
    EXPECT_EQ(nullptr, folder->Bag()->Find(L"_logicItemPtr"));
}

TEST_F(ProjectLoadTest, TheProjectCheckReportsAChassisOfTheModelNoLongerSupported) {
    const struct {
        ULONG productCode;
        ULONG problems;
    } cases[] = {{7321, 1}, {7322, 0}};
    for (const auto& row : cases) {
        const auto target = AddTarget(L"Line " + std::to_wstring(row.productCode), L"192.168.10.20");
        const auto master = AddMaster(*target.Get(), L"Master", 1);
        const auto chassis = master->AddChild(kChassisSlaveType, L"Chassis");
        chassis->Bag()->SetUInt32(L"ECAT.Slave.ProductCode", row.productCode, 1);

        ULONG count = 9;
        BSTR* titles = nullptr;
        BSTR* texts = nullptr;
        ASSERT_EQ(S_OK, projectProvider_->ValidateProject(Site(), &count, &titles, &texts));
        ASSERT_EQ(row.problems, count) << row.productCode;
        if (count == 1) {
            EXPECT_EQ(L"Unsupported Brevakon chassis found in project", TextOf(titles[0]));
            EXPECT_EQ(L"The QX-7321 is no longer supported in Orvana", TextOf(texts[0]));
            ::SysFreeString(titles[0]);
            ::SysFreeString(texts[0]);
        } else {
            EXPECT_EQ(nullptr, titles);
            EXPECT_EQ(nullptr, texts);
        }
        ::CoTaskMemFree(titles);
        ::CoTaskMemFree(texts);
        hostProject_->Root()->RemoveChild(target.Get(), 0);
    }
}

TEST_F(ProjectLoadTest, ALoadWithoutAProjectOrAttachedSiteIsRefused) {
    EXPECT_EQ(E_POINTER, projectProvider_->LoadProject(nullptr));
    projectProvider_->DetachProject(Site());
    EXPECT_EQ(E_FAIL, projectProvider_->LoadProject(Site()));
    ULONG count = 7;
    BSTR* titles = reinterpret_cast<BSTR*>(1);
    BSTR* texts = reinterpret_cast<BSTR*>(1);
    EXPECT_EQ(E_FAIL, projectProvider_->ValidateProject(Site(), &count, &titles, &texts));
    EXPECT_EQ(0u, count);
    EXPECT_EQ(nullptr, titles);
    EXPECT_EQ(nullptr, texts);
}

} // namespace
} // namespace provider_test

// The target's shadow over stand-in host items with the module's provider: it makes the target
// logic item, follows its own target item's address and scan period, acts only on events of
// its own item, and its target's removal takes the whole model tree without leaving a link below
// that still resolves.

#include "ModuleItemFixture.h"

#include "model/CMasterLogicItem.h"
#include "model/CTargetLogicItem.h"
#include "model/LiveLogicItems.h"

#include <gtest/gtest.h>

namespace provider_test {
namespace {

using qx::ecat::configurator::logic::CCommonLogicItem;
using qx::ecat::configurator::logic::CMasterLogicItem;
using qx::ecat::configurator::logic::CTargetLogicItem;
using qx::ecat::configurator::logic::ResolveLogicItem;
using qx::ecat::configurator::ov::IqxECATOVProviderAction;

class ShadowItemTest : public ModuleItemTest {
protected:
    // The live logic item of class T that the item's "_logicItemPtr" names, or null.
    template <class T = CCommonLogicItem>
    static T* Linked(HostProjectItem& item) {
        const HostProperty* link = item.Bag()->Find(L"_logicItemPtr");
        return link != nullptr ? ResolveLogicItem<T>(static_cast<LONG>(link->number)) : nullptr;
    }
};

TEST_F(ShadowItemTest, TheTargetsLogicItemFollowsItsAddressAndScanPeriod) {
    CTargetLogicItem* const target = Linked<CTargetLogicItem>(*targetItem_.Get());
    ASSERT_NE(nullptr, target) << "made when the shadow bound";
    const struct {
        const wchar_t* alias;
        ULONG period;
        const char* address;
    } steps[] = {
        {L"10.0.0.5", 2000, "10.0.0.5"},
        {L"LocalHost", 4000, "10.0.0.5"},  // "localhost" keeps the address, not the period
        {L"10.0.0.6", 4000, "10.0.0.6"},
    };
    for (const auto& step : steps) {
        ASSERT_EQ(S_OK, targetItem_->Bag()->SetUInt32(L"target.IOScan.Period", step.period, 1));
        ASSERT_EQ(S_OK, targetItem_->Bag()->SetText(L"alias.value", step.alias, 1));
        EXPECT_EQ(qx::kfe::StringBase<char>(step.address), target->GetAddress()) << step.alias;
        EXPECT_EQ(step.period, target->GetScanPeriod()) << step.alias;
    }
}

TEST_F(ShadowItemTest, ATargetBelowAnotherTouchesOnlyItsOwnLogicItem) {
    CTargetLogicItem* const outer = Linked<CTargetLogicItem>(*targetItem_.Get());
    ASSERT_NE(nullptr, outer);
    ASSERT_EQ(S_OK, targetItem_->Bag()->SetText(L"alias.value", L"10.0.0.5", 1));
    HostComPtr<HostProjectItem> inner = targetItem_->AddChild(kTargetTypes[1], L"Inner Target");
    CTargetLogicItem* const innerTarget = Linked<CTargetLogicItem>(*inner.Get());
    ASSERT_NE(nullptr, innerTarget);

    // The outer shadow hears of the inner item's events too, and passes over them.
    ASSERT_EQ(S_OK, inner->Bag()->SetText(L"alias.value", L"10.0.0.9", 1));
    EXPECT_EQ(qx::kfe::StringBase<char>("10.0.0.5"), outer->GetAddress());
    EXPECT_EQ(qx::kfe::StringBase<char>("10.0.0.9"), innerTarget->GetAddress());
    ASSERT_EQ(S_OK, targetItem_->RemoveChild(static_cast<IovProjectItem*>(inner.Get()), 0));
    project_->ReleaseDetachedObjects();
    EXPECT_EQ(outer, Linked<CTargetLogicItem>(*targetItem_.Get())) << "the outer target stays";
    EXPECT_EQ(nullptr, Linked(*inner.Get())) << "the inner one is gone";
}

TEST_F(ShadowItemTest, ATargetThatGoesTakesItsTreeAndNoLinkBelowResolves) {
    CTargetLogicItem* const target = Linked<CTargetLogicItem>(*targetItem_.Get());
    ASSERT_NE(nullptr, target);
    auto* const master = new CMasterLogicItem(0, target, L"Line Master");
    masterItem_->Bag()->SetInt32(L"_logicItemPtr", qx::ecat::configurator::logic::ToLogicItemPtr(master), 0);
    // The master's item object links its logic item before the target goes.
    CqxComPtr<IqxECATOVProviderAction> action = Query<IqxECATOVProviderAction>(masterItem_.Get());
    ASSERT_TRUE(action);
    action->PublishRuntimeProperties();
    action.Reset();
    ASSERT_EQ(master, Linked<CMasterLogicItem>(*masterItem_.Get()));

    ASSERT_EQ(S_OK, project_->Root()->RemoveChild(static_cast<IovProjectItem*>(targetItem_.Get()), 0));
    project_->ReleaseDetachedObjects();
    for (HostProjectItem* item : {targetItem_.Get(), masterItem_.Get(), slaveItem_.Get()}) {
        EXPECT_EQ(nullptr, Linked(*item)) << std::string(item->Name().begin(), item->Name().end());
    }
    EXPECT_TRUE(project_->Observers().Registrations().empty()) << "the shadow took back its registration";
}

} // namespace
} // namespace provider_test

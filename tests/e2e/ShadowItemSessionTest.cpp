// The provider's shadows of the host's Modrix module items and real-time targets, through the
// loaded module: the Modrix service's item becomes a module of the chassis from its "brev."
// properties and follows its renames and slot changes; its removal drops the module; a shadow
// leaves no registration behind.

#include "E2eSupport.h"
#include "HostItemChange.h"
#include "HostItemObservers.h"
#include "HostObject.h"
#include "HostProject.h"
#include "HostProjectItem.h"
#include "HostSession.h"
#include "host/Chassis.h"
#include "host/CreateNew.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// chassis.xml (a 7322 chassis under a master under a target) through the module copy that has
// the chassis' resource description.
class ShadowItemSessionTest : public testing::Test {
protected:
    void SetUp() override {
        std::wstring error;
        std::wstring module = e2e::BusModule();
        module.replace(module.find(L"bus-module"), 10, L"chassis-module");
        ASSERT_EQ(S_OK, session_.LoadModule(module, error)) << std::string(error.begin(), error.end());
        ASSERT_EQ(S_OK, session_.OpenProject(e2e::DataFile(L"chassis.xml"), error))
            << std::string(error.begin(), error.end());
        ASSERT_EQ(S_OK, session_.Project()->QueryService(__uuidof(IovModrixModuleService),
                                                         __uuidof(IovModrixModuleService),
                                                         reinterpret_cast<void**>(modrix_.Receive())));
        ASSERT_EQ(S_OK, static_cast<IovProjectItem*>(&Chassis())
                            ->QueryInterface(__uuidof(IbrevModuleContainer), reinterpret_cast<void**>(container_.Receive())));
    }
    void TearDown() override {
        container_.Reset();
        modrix_.Reset();
        session_.Close();
        EXPECT_EQ(0, HostLiveObjectCount());
    }

    HostProjectItem& Target() const { return *session_.Project()->Root()->Children().at(0).Get(); }
    HostProjectItem& Master() const { return *Target().Children().at(0).Get(); }
    HostProjectItem& Chassis() const { return *Master().Children().at(0).Get(); }

    HostProjectItem& NewModrixModule(ULONG model, ULONG slot) {
        HostComPtr<IUnknown> created;
        EXPECT_EQ(S_OK, modrix_->CreateModule(0x1C47, model, slot, static_cast<IovProjectItem*>(&Chassis()),
                                              created.Receive()));
        return *Chassis().Children().back().Get();
    }
    // The chassis' description of the module of the model in the slot; empty when it holds none.
    std::string ModuleInSlot(USHORT slot, USHORT model) const {
        ULONG bytes = 0;
        BYTE* text = nullptr;
        if (container_->GetModuleDescription(slot, 0x1C47, model, &bytes, &text) != S_OK) {
            return {};
        }
        std::string description(reinterpret_cast<char*>(text), bytes);
        ::CoTaskMemFree(text);
        return description;
    }
    size_t RegistrationsOn(const HostProjectItem& item) const {
        size_t count = 0;
        for (const auto& registration : session_.Project()->Observers().Registrations()) {
            count += ::IsEqualGUID(registration.itemId, item.Id()) ? 1 : 0;
        }
        return count;
    }

    HostSession session_;
    HostComPtr<IovModrixModuleService> modrix_;
    HostComPtr<IbrevModuleContainer> container_;
};

TEST_F(ShadowItemSessionTest, TheModrixItemBecomesAModuleOfTheChassisAndFollowsItsItem) {
    ASSERT_EQ("", ModuleInSlot(5, 9201));
    HostProjectItem& item = NewModrixModule(9201, 5);
    ASSERT_NE(nullptr, item.ItemObject());
    EXPECT_EQ(1u, RegistrationsOn(item)) << "the shadow watches its own item";
    ASSERT_NE(nullptr, item.Bag()->Find(L"_logicItemPtr"));
    EXPECT_NE(0, item.Bag()->Find(L"_logicItemPtr")->number);
    ASSERT_NE(nullptr, item.Bag()->Find(L"ECAT.Module.Address"));
    EXPECT_EQ(5, item.Bag()->Find(L"ECAT.Module.Address")->number);
    EXPECT_NE(std::string::npos, ModuleInSlot(5, 9201).find("QX 9201")) << ModuleInSlot(5, 9201);

    // A rename and a slot change reach the module.
    ASSERT_EQ(S_OK, item.Rename(L"Left Inputs"));
    EXPECT_NE(std::string::npos, ModuleInSlot(5, 9201).find("Left Inputs")) << ModuleInSlot(5, 9201);
    ASSERT_EQ(S_OK, item.Bag()->SetText(L"brev.Location", L"Slot 6", 1));
    EXPECT_EQ(6, item.Bag()->Find(L"ECAT.Module.Address")->number);
    EXPECT_EQ("", ModuleInSlot(5, 9201));
    EXPECT_NE("", ModuleInSlot(6, 9201));

    // The Modrix tools ask for its PDOs; this module's profile gives none, so nothing is stored.
    HostComPtr<IqxECATActivePDO> active;
    ASSERT_EQ(S_OK, static_cast<IovProjectItem*>(&item)->QueryInterface(__uuidof(IqxECATActivePDO),
                                                                         reinterpret_cast<void**>(active.Receive())));
    EXPECT_EQ(static_cast<HRESULT>(0x80054406), active->SetActivePDOs(1, nullptr));
    EXPECT_EQ(static_cast<HRESULT>(0x80054402), active->SetActivePDOs(0, nullptr));
    EXPECT_EQ(nullptr, item.Bag()->Find(L"ECAT.Slave.SelectedPDOIndex"));
    active.Reset();

    // A second model does not replace the module.
    ASSERT_EQ(S_OK, item.Bag()->SetText(L"brev.Type", L"QX 9205", 1));
    EXPECT_NE("", ModuleInSlot(6, 9201));
    EXPECT_EQ("", ModuleInSlot(6, 9205));

    // Its removal drops the module and the shadow's registration.
    const GUID id = item.Id();
    ASSERT_EQ(S_OK, Chassis().RemoveChild(static_cast<IovProjectItem*>(&item), 0));
    session_.Project()->ReleaseDetachedObjects();
    EXPECT_EQ("", ModuleInSlot(6, 9201));
    for (const auto& registration : session_.Project()->Observers().Registrations()) {
        EXPECT_FALSE(::IsEqualGUID(registration.itemId, id)) << "no observer of the released shadow";
    }
}

// The kit moves no item, so only the events that must change nothing are sent here.
TEST_F(ShadowItemSessionTest, AParentChangeOfAnotherParentOrAnotherItemLeavesTheModule) {
    HostProjectItem& item = NewModrixModule(9201, 5);
    HostProjectItem& other = NewModrixModule(9205, 6);
    HostComPtr<IovProjectItemObserver> shadow;
    ASSERT_EQ(S_OK, static_cast<IovProjectItem*>(&item)->QueryInterface(__uuidof(IovProjectItemObserver),
                                                                         reinterpret_cast<void**>(shadow.Receive())));
    const LONGLONG module = item.Bag()->Find(L"_logicItemPtr")->number;
    ASSERT_NE(0, module);
    const struct {
        HostProjectItem* subject;
        HostProjectItem* parent;
    } events[] = {{&item, &Master()}, {&other, &Chassis()}};
    for (const auto& event : events) {
        HostComPtr<HostItemChange> change =
            HostItemChange::Create(event.subject, HostItemChange::kParentChanged, L"", event.parent);
        IovProjectItemChange* changes[] = {change.Get()};
        EXPECT_EQ(S_OK, shadow->OnNotify(0, nullptr, 0, nullptr, 1, changes));
        EXPECT_EQ(module, item.Bag()->Find(L"_logicItemPtr")->number);
        EXPECT_NE("", ModuleInSlot(5, 9201));
        EXPECT_NE("", ModuleInSlot(6, 9205));
    }
}

TEST_F(ShadowItemSessionTest, ASecondItemForAnOccupiedSlotDoesNotTakeTheModuleOfTheFirst) {
    HostProjectItem& first = NewModrixModule(9201, 5);
    const LONGLONG module = first.Bag()->Find(L"_logicItemPtr")->number;
    HostProjectItem& second = NewModrixModule(9201, 5);
    const HostProperty* link = second.Bag()->Find(L"_logicItemPtr");
    EXPECT_TRUE(link == nullptr || link->number != module) << "the module stays the first item's";
    EXPECT_EQ(module, first.Bag()->Find(L"_logicItemPtr")->number);
    // The second item's removal leaves the first item's module in place.
    ASSERT_EQ(S_OK, Chassis().RemoveChild(static_cast<IovProjectItem*>(&second), 0));
    session_.Project()->ReleaseDetachedObjects();
    EXPECT_NE("", ModuleInSlot(5, 9201));
}

TEST_F(ShadowItemSessionTest, AModrixItemWithoutAModelMakesNoModule) {
    HostProjectItem& item = NewModrixModule(0, 7);
    EXPECT_EQ(nullptr, item.Bag()->Find(L"_logicItemPtr"));
    EXPECT_EQ("", ModuleInSlot(7, 0));
}

TEST_F(ShadowItemSessionTest, TheTargetsShadowWatchesItsTargetUntilTheTargetGoes) {
    EXPECT_EQ(1u, RegistrationsOn(Target()));
    container_.Reset();
    // The target's shadow deletes the whole model tree before the items below are unbound.
    ASSERT_EQ(S_OK, session_.Project()->Root()->RemoveChild(static_cast<IovProjectItem*>(&Target()), 0));
    session_.Project()->ReleaseDetachedObjects();
    EXPECT_TRUE(session_.Project()->Observers().Registrations().empty()) << "no shadow or chassis observer stays";
}

} // namespace

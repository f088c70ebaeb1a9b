// The project load's module branch over stand-in host items: a module item's keys give the
// module of its slot under the slave, with the item's name, PDO choice and init commands; a
// second load keeps the module; a settings load that fails leaves no module behind.

#include "ModuleItemFixture.h"

#include "model/CPDOCollectionLogicItem.h"
#include "model/CPDOLogicItem.h"
#include "model/CSDOCollectionLogicItem.h"
#include "model/InitCmd.h"
#include "provider/ModuleSettingsLoad.h"
#include "support/HeapRefusals.h"
#include "support/InitCmdBuilder.h"
#include "support/RefusalLoop.h"

#include <string>
#include <vector>

namespace provider_test {
namespace {

using qx::ecat::configurator::logic::CModuleLogicItem;
using qx::ecat::configurator::logic::CPDOLogicItem;
using qx::ecat::configurator::logic::InitCmd;
using qx::ecat::configurator::logic::ResolveLogicItem;
using qx::ecat::configurator::logic::ToLogicItemPtr;
using qx::ecat::configurator::ov::CModuleItem;
using qx::ecat::configurator::ov::LoadModuleSettingsFromItem;
using qx::test::Command;

// The cast is needed because the value has its top bit set and does not fit a signed HRESULT. That
// same bit makes it a failure code. It is the exact answer expected when the parent given to the
// load is not a slave.
constexpr HRESULT kConstructionFailed = static_cast<HRESULT>(0x80054483);

// Turns each command into one row of text, so that two lists can be compared with EXPECT_EQ and a
// mismatch prints readably. States 2 and 4, index 0x8010, sub-index 3, data 0B, comment filter and
// DependOnSlot set give "2>4 32784:3 [0B] [filter] slot"; the index appears in decimal. A field
// that is not written into the row is not compared by any test here.
std::vector<std::wstring> Describe(const std::vector<InitCmd>& commands) {
    std::vector<std::wstring> rows;
    for (const InitCmd& c : commands) {
        rows.push_back(std::to_wstring(c.SourceState) + L">" + std::to_wstring(c.DestinationState) + L" " +
                       std::to_wstring(c.ObjectIndex) + L":" + std::to_wstring(c.ObjectSubIndex) + L" [" +
                       c.Data.c_str() + L"] [" + c.Comment.c_str() + L"] " + (c.DependOnSlot ? L"slot" : L"any"));
    }
    return rows;
}

// EXPECT and not ASSERT, since the fatal macros only work in functions that return void. If the
// read fails the test is marked as failed, but the rows collected so far are still returned.
std::vector<std::wstring> CommandsOf(const CModuleLogicItem& module) {
    std::vector<InitCmd> commands;
    EXPECT_EQ(0, module.GetSDOCollection()->GetInitCommands(commands));
    return Describe(commands);
}

// The tests write keys into an item's property bag, run the provider's load on it, and then look
// from two sides: the link in the bag leads to the module, and the slave's slot list tells how
// many modules there really are. Checking both catches a module that was made but not linked, and
// a link without a module.
class ModuleLoadTest : public ModuleItemTest {
protected:
    // A module item under the slave item with the keys the module writer stores.
    HostComPtr<HostProjectItem> AddKeyedItem(const wchar_t* name, std::uint32_t productCode, ULONG slot,
                                             HostProjectItem* parent = nullptr, const GUID& type = kModuleType) {
        // A null parent stands for the slave item, so a caller can give another type without
        // naming a parent.
        HostComPtr<HostProjectItem> item = (parent != nullptr ? parent : slaveItem_.Get())->AddChild(type, name);
        HostPropertyBag* bag = item->Bag();
        bag->SetUInt32(L"ECAT.Module.Type", 0, 1);
        bag->SetUInt32(L"ECAT.Module.VendorID", kHalvorsen, 1);
        bag->SetUInt32(L"ECAT.Module.ProductCode", productCode, 1);
        bag->SetUInt32(L"ECAT.Module.RevisionNo", 1, 1);
        bag->SetUInt32(L"ECAT.Module.SerialNo", 77, 1);
        // Only the input module gets a type name; for other product codes the key exists but holds
        // an empty text.
        bag->SetText(L"ECAT.Module.TypeName", productCode == kInputModule ? L"HI-M501" : L"", 1);
        bag->SetUInt32(L"ECAT.Module.Address", slot, 1);
        return item;
    }

    // Takes the identity from the item itself, so the load sees the bag and the identity of the
    // same item. The logic parent is passed separately, which lets a test combine a valid item
    // with a wrong parent.
    HRESULT Load(HostProjectItem* item, qx::ecat::configurator::logic::CCommonLogicItem* parent) {
        QXIM identity;
        EXPECT_EQ(S_OK, item->GetQXIM(&identity));
        return provider_->LoadModuleItem(static_cast<IovProjectItem*>(item), *item->Bag(), identity, parent);
    }

    // Follows the number stored in the bag back to the module. Null has two meanings: the bag has
    // no link, or the link names no live module. A test that must tell these apart looks the key
    // up in the bag itself.
    static CModuleLogicItem* LinkedModule(const HostProjectItem* item) {
        const HostProperty* link = item->Bag()->Find(L"_logicItemPtr");
        if (link == nullptr) {
            return nullptr;
        }
        // The link refers to an object of the running process, so it must not be stored with the
        // project.
        EXPECT_FALSE(link->persist);
        return ResolveLogicItem<CModuleLogicItem>(static_cast<std::int32_t>(link->number));
    }

    // Counts through the slave's used slots and not through the items, so a module left behind
    // without a link is counted too.
    size_t ModuleCount() const {
        std::vector<std::uint16_t> slots;
        slave_->GetModuleSlots(slots);
        return slots.size();
    }
};

TEST_F(ModuleLoadTest, KeysGiveTheModuleOfTheSlotWithTheItemsName) {
    HostComPtr<HostProjectItem> item = AddKeyedItem(L"Inputs", kInputModule, 3);
    HostComPtr<HostProjectItem> unknown = AddKeyedItem(L"Unknown", kUnknownProduct, 4);

    // The second item differs in its product code, slot and empty type name, and its load must
    // succeed just the same.
    ASSERT_EQ(S_OK, Load(item.Get(), slave_));
    ASSERT_EQ(S_OK, Load(unknown.Get(), slave_));

    CModuleLogicItem* const module = LinkedModule(item.Get());
    // Stops the test here, because the checks that follow dereference the pointer.
    ASSERT_NE(nullptr, module);
    EXPECT_EQ(slave_, module->GetParent());
    EXPECT_EQ(3u, module->GetSlot());
    EXPECT_EQ(kHalvorsen, module->GetIdentity().vendorId);
    EXPECT_EQ(kInputModule, module->GetIdentity().productCode);
    EXPECT_EQ(77u, module->GetIdentity().serialNumber);
    EXPECT_EQ(std::wstring(L"HI-M501"), module->GetModuleTypeName().c_str());
    EXPECT_EQ(std::wstring(L"Inputs"), module->GetName().c_str());
    // The binding goes both ways: the bag links to the module, and the module holds the id of the
    // item.
    EXPECT_TRUE(::IsEqualGUID(item->Id(), module->GetHostItemId()));
    EXPECT_NE(nullptr, module->GetPDOCollection());
    // A module whose profile is missing still holds its slot.
    CModuleLogicItem* const other = LinkedModule(unknown.Get());
    ASSERT_NE(nullptr, other);
    EXPECT_EQ(4u, other->GetSlot());
    EXPECT_FALSE(other->IsProfileAvailable());
    EXPECT_EQ(2u, ModuleCount());
}

TEST_F(ModuleLoadTest, SlotRulesOfTheKeys) {
    // The order of the cases matters, as each module stays on the slave. With only slot 11 in use,
    // 65535 would be placed at 12; after the first case has taken 254, it is placed at 255.
    AddModule(kOutputModule, 11);
    struct Case {
        ULONG slot;
        std::uint16_t placed;
    };
    // 65535 asks for one above the highest of 8 and the slots in use.
    for (const Case& c : {Case{254, 254}, Case{65535, 255}}) {
        HostComPtr<HostProjectItem> item = AddKeyedItem(L"Inputs", kInputModule, c.slot);
        ASSERT_EQ(S_OK, Load(item.Get(), slave_)) << c.slot;
        ASSERT_NE(nullptr, LinkedModule(item.Get())) << c.slot;
        EXPECT_EQ(c.placed, LinkedModule(item.Get())->GetSlot()) << c.slot;
    }
}

// The second load finds slot 5 taken and links its item to the module already there, so both bags
// lead to the same object and the slave still has one module. Which item's name the module ends up
// with is not checked.
TEST_F(ModuleLoadTest, TwoItemsOfOneSlotAreBoundToOneModule) {
    HostComPtr<HostProjectItem> first = AddKeyedItem(L"First", kInputModule, 5);
    HostComPtr<HostProjectItem> second = AddKeyedItem(L"Second", kInputModule, 5);

    ASSERT_EQ(S_OK, Load(first.Get(), slave_));
    ASSERT_EQ(S_OK, Load(second.Get(), slave_));

    ASSERT_NE(nullptr, LinkedModule(first.Get()));
    EXPECT_EQ(LinkedModule(first.Get()), LinkedModule(second.Get()));
    EXPECT_EQ(1u, ModuleCount());
}

// The module writer stores the PDO choice and the init commands; a reopened project reads both.
TEST_F(ModuleLoadTest, PdoChoiceAndInitCommandsComeBack) {
    CModuleLogicItem* saved = AddModule(kInputModule, 2);
    ASSERT_NE(nullptr, saved);
    // The selection that comes from the profile alone. The choice made below must differ from it,
    // or a load that ignored the stored choice would pass as well.
    const std::wstring byProfile = saved->GetPDOCollection()->GetSelectedPDOIndexText().c_str();
    std::wstring choice;
    // GetPDOAt answers null past the last PDO, which ends the loop.
    for (std::uint32_t i = 0; const CPDOLogicItem* pdo = saved->GetPDOCollection()->GetPDOAt(i); ++i) {
        // The TxPDOs, the one to choose among them; the RxPDO is left out.
        if (pdo->GetPDOIndex() >= 0x1A00) {
            // The choice is a text of decimal indexes, each followed by a colon: 0x1A00 becomes
            // "6656:".
            choice += std::to_wstring(pdo->GetPDOIndex()) + L":";
        }
    }
    ASSERT_EQ(0, saved->GetPDOCollection()->SelectPDOs(choice.c_str()));
    // Read back from the model instead of using the text passed in, so that the comparison after
    // the reload is between two texts the model itself wrote.
    const std::wstring selection = saved->GetPDOCollection()->GetSelectedPDOIndexText().c_str();
    ASSERT_NE(byProfile, selection);
    // The two commands differ in each field, and the second has empty data and an empty comment,
    // so empty texts must survive the round trip too.
    const std::vector<InitCmd> commands = {Command(2, 4, 0x8010, 3, L"0B", L"filter", true),
                                           Command(4, 8, 0x8020, 1, L"", L"", false)};
    ASSERT_EQ(0, saved->GetSDOCollection()->SetInitCommands(commands));
    HostComPtr<HostProjectItem> item = slaveItem_->AddChild(kModuleType, L"Mod2");
    ASSERT_EQ(S_OK, CModuleItem::SaveLogicToProperties(static_cast<IovProjectItem*>(item.Get()), saved));
    // The project is closed and opened again: the module is built from the keys.
    qx::ecat::configurator::logic::DeleteFromModel(saved);
    // The link still names the deleted module. Without it the load has only the stored keys to
    // build from, as in a newly opened project.
    item->Bag()->RemoveProperty(L"_logicItemPtr");

    ASSERT_EQ(S_OK, Load(item.Get(), slave_));

    CModuleLogicItem* const loaded = LinkedModule(item.Get());
    ASSERT_NE(nullptr, loaded);
    EXPECT_EQ(selection, loaded->GetPDOCollection()->GetSelectedPDOIndexText().c_str());
    EXPECT_EQ(Describe(commands), CommandsOf(*loaded));
}

TEST_F(ModuleLoadTest, SettingsLoadThatFailsLeavesNoModuleBehind) {
    CModuleLogicItem* const holder = AddModule(kInputModule, 6);
    // Taken before any load, to show afterwards that the failed load on slot 6 did not change the
    // commands of the module there.
    const std::vector<std::wstring> holderCommands = CommandsOf(*holder);
    struct Case {
        const wchar_t* what;
        ULONG slot;
        bool moduleStays;
    };
    // A module that another item's load made keeps its slot and its commands.
    for (const Case& c : {Case{L"a new module", 3, false}, Case{L"the slot's module", 6, true}}) {
        HostComPtr<HostProjectItem> item = AddKeyedItem(L"Broken", kInputModule, c.slot);
        // The count announces one command, but none of the keys of command 0 exist, so the load
        // fails while reading the settings, after the identity keys could be read.
        item->Bag()->SetInt32(L"ECAT.Slave.InitCmd.Num", 1, 1);
        LONG missing = 0;
        // Asks the bag directly what it answers for the absent key. The load must pass on exactly
        // this code, so the test does not depend on a particular value.
        const HRESULT bagAnswer = item->Bag()->GetInt32(L"ECAT.Slave.InitCmd.SourceState0", &missing);
        ASSERT_TRUE(FAILED(bagAnswer));

        EXPECT_EQ(bagAnswer, Load(item.Get(), slave_)) << c.what;

        // The link must be gone in both cases, also where the module itself stays.
        EXPECT_EQ(nullptr, item->Bag()->Find(L"_logicItemPtr")) << c.what;
        // Undoing a failed load may remove only a module which that load made: slot 3 is free
        // again, while slot 6 keeps the module that was there before.
        EXPECT_EQ(c.moduleStays, slave_->IsSlotUsed(static_cast<std::uint16_t>(c.slot))) << c.what;
    }
    EXPECT_TRUE(IsLive(holder));
    EXPECT_EQ(holderCommands, CommandsOf(*holder));
    EXPECT_EQ(1u, ModuleCount());
}

// Whichever heap request fails, the load fails and no module is left in the slot.
TEST_F(ModuleLoadTest, LoadThatRunsOutOfMemoryLeavesNoModuleBehind) {
    // Made before the refusals are set up, so the requests that fail belong to the load and not to
    // the building of the item.
    HostComPtr<HostProjectItem> item = AddKeyedItem(L"Inputs", kInputModule, 3);
    qx::test::HeapRefusals refusals;
    // The model keeps what it grew (its set of live items) beyond a round.
    qx::test::RefusalLoop loop(refusals, qx::test::Leaks::Unchecked);
    while (loop.NextRound()) {
        const HRESULT result = loop.Run([&] {
            try {
                // A refused request can surface as a failed HRESULT or as an exception. The
                // handler turns the exception into a failure code, so both are judged by the same
                // checks.
                return Load(item.Get(), slave_);
            } catch (const std::bad_alloc&) {
                return E_OUTOFMEMORY;
            }
        });
        if (loop.Refused()) {
            EXPECT_TRUE(FAILED(result)) << loop << ": " << std::hex << result;
            EXPECT_EQ(0u, ModuleCount()) << loop;
            // A link the bag kept from a write it then refused names no live module.
            EXPECT_EQ(nullptr, LinkedModule(item.Get())) << loop;
        } else {
            // A round without a refusal loads the same item that failed in the rounds before, so
            // it also shows that those failures left nothing that blocks a later load.
            EXPECT_EQ(S_OK, result);
            EXPECT_EQ(1u, ModuleCount());
        }
    }
    // Without this the test would also pass if no request had ever been refused.
    EXPECT_LT(0u, loop.RefusedRounds());
}

// A Modrix module item of a chassis reads the same settings, but its commands do not stop it.
TEST_F(ModuleLoadTest, ChassisModuleItemsIncompleteCommandsDoNotStopTheLoad) {
    // The null parent puts the item under the slave item as usual; only its type differs from that
    // of the other tests.
    HostComPtr<HostProjectItem> item = AddKeyedItem(L"Chassis Module", kInputModule, 3, nullptr,
                                                    kChassisModulePeekType);
    // The same incomplete commands make the load of an ordinary module item fail; here the type of
    // the item decides that the load goes on.
    item->Bag()->SetInt32(L"ECAT.Slave.InitCmd.Num", 1, 1);

    ASSERT_EQ(S_OK, Load(item.Get(), slave_));

    ASSERT_NE(nullptr, LinkedModule(item.Get()));
    EXPECT_EQ(std::wstring(L"Chassis Module"), LinkedModule(item.Get())->GetName().c_str());
}

TEST_F(ModuleLoadTest, SettingsLoadTakesOnlyANameTheRulesAccept) {
    CModuleLogicItem* const module = AddModule(kInputModule, 1);
    // The sibling whose name the second case tries to take in capitals.
    AddModule(kOutputModule, 2)->SetName(L"Outputs");
    IzrProviderSite* const site = provider_->GetHostSite();
    ASSERT_NE(nullptr, site);
    struct Case {
        const wchar_t* itemName;
        const wchar_t* moduleName;
    };
    // A name a sibling holds, in any case, and a forbidden character are refused.
    for (const Case& c : {Case{L"Inputs", L"Inputs"}, Case{L"OUTPUTS", L"Inputs"}, Case{L"In/Out", L"Inputs"},
                          Case{L"Channels", L"Channels"}}) {
        HostComPtr<HostProjectItem> item = slaveItem_->AddChild(kModuleType, c.itemName);
        // A refused name is no error: the load answers S_OK and the module keeps the name it had.
        EXPECT_EQ(S_OK, LoadModuleSettingsFromItem(site, static_cast<IovProjectItem*>(item.Get()), module))
            << c.itemName;
        EXPECT_EQ(std::wstring(c.moduleName), module->GetName().c_str()) << c.itemName;
    }
    // The name Other would be accepted, so the last check of this test shows that a call with a
    // null argument stops before it touches the module.
    HostComPtr<HostProjectItem> item = slaveItem_->AddChild(kModuleType, L"Other");
    IUnknown* const host = static_cast<IovProjectItem*>(item.Get());
    EXPECT_EQ(E_POINTER, LoadModuleSettingsFromItem(nullptr, host, module));
    EXPECT_EQ(E_POINTER, LoadModuleSettingsFromItem(site, nullptr, module));
    EXPECT_EQ(E_POINTER, LoadModuleSettingsFromItem(site, host, nullptr));
    EXPECT_EQ(std::wstring(L"Channels"), module->GetName().c_str());
}

TEST_F(ModuleLoadTest, SecondLoadKeepsTheLinkedModuleAndReadsItAgain) {
    HostComPtr<HostProjectItem> item = AddKeyedItem(L"Inputs", kInputModule, 3);
    ASSERT_EQ(S_OK, Load(item.Get(), slave_));
    CModuleLogicItem* const first = LinkedModule(item.Get());
    ASSERT_NE(nullptr, first);
    // Renamed between the loads, so that the second load has something new to read; the same
    // pointer with the new name proves that the module was kept and its settings were read again.
    ASSERT_EQ(S_OK, item->SetName(L"Renamed"));

    ASSERT_EQ(S_OK, Load(item.Get(), slave_));

    EXPECT_EQ(first, LinkedModule(item.Get()));
    EXPECT_EQ(std::wstring(L"Renamed"), first->GetName().c_str());
    EXPECT_EQ(1u, ModuleCount());
}

// A module bound as the create-new and discovery paths bind it: its keys, the variables of the
// PDOs that a sync manager carries, and the link.
TEST_F(ModuleLoadTest, BoundModuleHasItsKeysAndTheVariablesOfItsCarriedPdos) {
    CModuleLogicItem* const module = AddModule(kInputModule, 1);
    ASSERT_NE(nullptr, module);
    std::uint32_t carried = 0;
    std::uint32_t uncarried = 0;
    // Adds up the entries of the PDOs in two sums, chosen by whether a sync manager carries the
    // PDO.
    for (std::uint32_t i = 0; const CPDOLogicItem* pdo = module->GetPDOCollection()->GetPDOAt(i); ++i) {
        (pdo->IsAssigned() ? carried : uncarried) += pdo->GetChildCount();
    }
    // Both sums must be above zero, or the child count below could not tell a binding that skips
    // uncarried PDOs from one that takes every PDO.
    ASSERT_NE(0u, carried);
    ASSERT_NE(0u, uncarried);
    HostComPtr<HostProjectItem> item = slaveItem_->AddChild(kModuleType, L"Mod1");
    IUnknown* const host = static_cast<IovProjectItem*>(item.Get());

    ASSERT_EQ(S_OK, provider_->BindModuleLogicItem(host, module));

    EXPECT_EQ(module, LinkedModule(item.Get()));
    // The link is the last key written, so the module's keys are already in the bag when the link
    // appears.
    EXPECT_EQ(L"_logicItemPtr", item->Bag()->SetterKeys().back());
    ASSERT_NE(nullptr, item->Bag()->Find(L"ECAT.Module.TypeName"));
    EXPECT_EQ(L"HI-M501", item->Bag()->Find(L"ECAT.Module.TypeName")->text);
    EXPECT_EQ(carried, item->Children().size());
    for (const auto& child : item->Children()) {
        EXPECT_TRUE(::IsEqualGUID(kIOVariableType, child->Type()));
    }
    EXPECT_EQ(E_POINTER, provider_->BindModuleLogicItem(nullptr, module));
    EXPECT_EQ(E_POINTER, provider_->BindModuleLogicItem(host, nullptr));
    // A live logic item that is not a module is refused with the same code as a null one.
    EXPECT_EQ(E_POINTER, provider_->BindModuleLogicItem(host, slave_));
}

TEST_F(ModuleLoadTest, WithoutASlaveAboveNoModuleIsMade) {
    HostComPtr<HostProjectItem> item = AddKeyedItem(L"Inputs", kInputModule, 3);

    // The master is a valid logic item but no slave, and null is no item at all; both give the
    // same failure. One item serves for both calls because the first leaves no link in its bag.
    EXPECT_EQ(kConstructionFailed, Load(item.Get(), tree_.master));
    EXPECT_EQ(kConstructionFailed, Load(item.Get(), nullptr));

    EXPECT_EQ(nullptr, item->Bag()->Find(L"_logicItemPtr"));
    EXPECT_EQ(0u, ModuleCount());
}

} // namespace
} // namespace provider_test

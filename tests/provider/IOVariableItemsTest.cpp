// The host's I/O-variable items of a PDO's entries: names, data type codes, direction and
// I/O index as the host's service receives them, the properties written on each item, and the
// link back to the entry.

#include "IOVariableFixture.h"

#include "model/CModuleLogicItem.h"
#include "model/LiveLogicItems.h"
#include "provider/IOVariableItems.h"
#include "support/RefusalLoop.h"

#include <host/IOVariables.h>

namespace provider_test {
namespace {

using qx::ecat::configurator::logic::CIOLogicItem;
using qx::ecat::configurator::logic::CPDOLogicItem;
using qx::ecat::configurator::logic::ToLogicItemPtr;
using qx::ecat::configurator::ov::CreateIOVariableItem;
using qx::ecat::configurator::ov::CreatePdoItems;
using qx::ecat::configurator::ov::GetIOVariableAttributes;
using qx::ecat::configurator::ov::IOVariableAttributes;
using qx::ecat::configurator::ov::MakeIOVariableName;
using qx::ecat::configurator::ov::UpdateIOVariableItem;

// What the host's service holds of an I/O-variable item.
struct Variable {
    std::wstring name;
    ULONG typeCode;
    ULONG direction;
    ULONG ioIndex;
    // The defaulted comparison covers all four fields, so whole vectors of variables can be
    // compared in one expectation.
    bool operator==(const Variable&) const = default;
};

// Lets gtest print a variable readably when a comparison fails. Each wide character is cut down to
// a char, which is enough for the plain ASCII names of the test profiles.
std::ostream& operator<<(std::ostream& out, const Variable& variable) {
    return out << std::string(variable.name.begin(), variable.name.end()) << " code " << variable.typeCode
               << " direction " << variable.direction << " index " << variable.ioIndex;
}

class IOVariableItemsTest : public IOVariableTest {
protected:
    // Asks the host's service rather than the item, so the tests see what the provider really
    // handed over. A failed call is reported but does not stop the test; the variable then keeps
    // the zeros it was initialised with.
    Variable Describe(HostProjectItem* item) const {
        BSTR name = nullptr;
        Variable variable{};
        EXPECT_EQ(S_OK, project_->IOVariableService()->DescribeIOVariable(static_cast<IovProjectItem*>(item), &name,
                                                                          &variable.typeCode, &variable.direction,
                                                                          &variable.ioIndex));
        // The text is taken into the wide string first, because the BSTR belongs to the caller and
        // is freed on the next line.
        variable.name = TextOf(name);
        ::SysFreeString(name);
        return variable;
    }
    // The result follows the order of the slave item's children, so comparing it also checks the
    // order in which the items were made.
    std::vector<Variable> Variables() const {
        std::vector<Variable> variables;
        for (const auto& child : slaveItem_->Children()) {
            variables.push_back(Describe(child.Get()));
        }
        return variables;
    }
};

// Checks name, type code, direction and I/O index together for one PDO, then adds the other two
// PDOs under the same host item to see how directions and codes differ.
TEST_F(IOVariableItemsTest, EveryEntryWithACodeGetsAnItemAsTheHostExpectsIt) {
    auto* const slave = MakeSlave(kOstrander, kMixedIO);
    CPDOLogicItem& inputs = PdoOf(*slave, kInputsPdo);
    CPDOLogicItem& diagnostics = PdoOf(*slave, kDiagnosticsPdo);
    CPDOLogicItem& outputs = PdoOf(*slave, kOutputsPdo);

    // Count is the third item but has I/O index 5: it is the sixth entry of the PDO, and the three
    // entries that get no item still take up a place. The codes follow the data types: UINT16
    // gives 7, INT16 gives 3 and DINT32 gives 2.
    EXPECT_EQ(S_OK, CreatePdoItems(&Provider(), SlaveItem(), &inputs));
    // The entry without a name, the one without a data type and the byte array get none.
    EXPECT_EQ((std::vector<Variable>{{L"Inputs-Status", 7, 0, 0}, {L"Inputs-Value", 3, 0, 1},
                                     {L"Inputs-Count", 2, 0, 5}}),
              Variables());
    // Outputs goes in before Diagnostics, although the collection holds them the other way round.
    // The children therefore run: three of Inputs at 0 to 2, two of Outputs at 3 and 4, four of
    // Diagnostics at 5 to 8.
    EXPECT_EQ(S_OK, CreatePdoItems(&Provider(), SlaveItem(), &outputs));
    EXPECT_EQ(S_OK, CreatePdoItems(&Provider(), SlaveItem(), &diagnostics));
    const std::vector<Variable> all = Variables();
    // The assertion guards the fixed positions read below: 3 + 2 + 4 = 9 items.
    ASSERT_EQ(9u, all.size());
    // The index starts again at 0 here, although three input items exist already: inputs and
    // outputs are numbered apart.
    EXPECT_EQ((Variable{L"Outputs-Control", 7, 1, 0}), all[3]) << "a receive PDO's entries are outputs";
    EXPECT_EQ((Variable{L"Outputs-Setpoint", 10, 1, 1}), all[4]);
    EXPECT_EQ(L"Diagnostics-Ready", all[5].name);
    // Code 0 is a real code, that of the BOOL1 entry Ready, and does not mean that there is none.
    // Uptime as LREAL64 gives 9 and Code as SINT8 gives 4.
    EXPECT_EQ(0u, all[5].typeCode);
    EXPECT_EQ(9u, all[6].typeCode);
    EXPECT_EQ(4u, all[7].typeCode);

    for (const auto& child : slaveItem_->Children()) {
        EXPECT_TRUE(::IsEqualGUID(kIOVariableType, child->Type()));
        EXPECT_EQ(nullptr, child->ItemObject()) << "the provider stands for no I/O-variable item";
    }
}

// Checks the four properties that the walk over a PDO writes on each item, with their bag type and
// whether they are saved, and the link in both directions between item and entry.
TEST_F(IOVariableItemsTest, EachItemKeepsItsPdoAndEntryPlaceAndIsLinkedToItsEntry) {
    auto* const slave = MakeSlave(kOstrander, kMixedIO);
    CPDOLogicItem& inputs = PdoOf(*slave, kInputsPdo);
    CPDOLogicItem& diagnostics = PdoOf(*slave, kDiagnosticsPdo);
    CPDOLogicItem& outputs = PdoOf(*slave, kOutputsPdo);
    ASSERT_EQ(S_OK, CreatePdoItems(&Provider(), SlaveItem(), &inputs));
    ASSERT_EQ(S_OK, CreatePdoItems(&Provider(), SlaveItem(), &diagnostics));
    ASSERT_EQ(S_OK, CreatePdoItems(&Provider(), SlaveItem(), &outputs));

    // The PDO index is the place in the whole collection, so Outputs has 2 although it is the only
    // receive PDO. The entry number is the place in the PDO, with entries that got no item
    // counted: Count is 5.
    const struct {
        const wchar_t* item;
        const CPDOLogicItem* pdo;
        std::uint32_t entry;
        LONG pdoIndex;
        bool isTx;
    } cases[] = {
        {L"Inputs-Status", &inputs, 0, 0, true},
        {L"Inputs-Count", &inputs, 5, 0, true},
        {L"Diagnostics-Code", &diagnostics, 2, 1, true},
        {L"Outputs-Setpoint", &outputs, 1, 2, false},
    };
    for (const auto& row : cases) {
        const std::string what(row.item, row.item + std::wcslen(row.item));
        HostProjectItem* const item = Child(row.item);
        ASSERT_NE(nullptr, item) << what;
        const HostPropertyBag& bag = *item->Bag();
        const HostProperty* pdoIndex = bag.Find(L"_pdoIndex");
        const HostProperty* isTx = bag.Find(L"ECAT.PDO.IsTxPDO");
        const HostProperty* index = bag.Find(L"ECAT.Index");
        const HostProperty* link = bag.Find(L"_logicItemPtr");
        // All four properties must exist before any is read, since the checks below dereference
        // them.
        ASSERT_TRUE(pdoIndex && isTx && index && link) << what;
        EXPECT_EQ(HostProperty::Type::Int32, pdoIndex->type) << what;
        EXPECT_EQ(row.pdoIndex, pdoIndex->number) << what;
        EXPECT_TRUE(pdoIndex->persist) << what << ": saved, although it begins with \"_\"";
        EXPECT_EQ(HostProperty::Type::Bool, isTx->type) << what;
        EXPECT_EQ(row.isTx ? 1 : 0, isTx->number) << what;
        EXPECT_TRUE(isTx->persist) << what;
        EXPECT_EQ(HostProperty::Type::Int32, index->type) << what;
        // The property holds the place of the entry in its own PDO, which is not the I/O index:
        // for an entry of Diagnostics the two differ, as the attributes test below shows with 3
        // and 9.
        EXPECT_EQ(static_cast<LONGLONG>(row.entry), index->number) << what;
        EXPECT_TRUE(index->persist) << what;

        const CIOLogicItem& entry = EntryOf(*row.pdo, row.entry);
        EXPECT_EQ(HostProperty::Type::Int32, link->type) << what;
        EXPECT_EQ(ToLogicItemPtr(&entry), link->number) << what;
        // The link stands for an entry object that lives only in this run, so it must not reach
        // the project file.
        EXPECT_FALSE(link->persist) << what;
        // The way back: the entry keeps the id of its host item and, as its URL name, the name the
        // item was given.
        EXPECT_TRUE(::IsEqualGUID(item->Id(), entry.GetHostItemId())) << what;
        EXPECT_EQ(qx::kfe::StringBase<wchar_t>(row.item), entry.GetURLName()) << what;
    }
}

// The usual name joins PDO and entry, as in \"Inputs-Status\". For this chassis the PDO part is
// left out, which is tried on the name function alone, on the items made from it, and on a module.
TEST_F(IOVariableItemsTest, TheMakersChassisNamesItsVariablesByTheEntryAlone) {
    auto* const chassis = MakeSlave(kChassisMaker, kEntryNamedChassis);
    auto* const other = MakeSlave(kOstrander, kMixedIO);
    const CPDOLogicItem& chassisInputs = PdoOf(*chassis, kInputsPdo);
    const CPDOLogicItem& otherInputs = PdoOf(*other, kInputsPdo);
    EXPECT_EQ(qx::kfe::StringBase<wchar_t>(L"Status"), MakeIOVariableName(chassisInputs, EntryOf(chassisInputs, 0)));
    EXPECT_EQ(qx::kfe::StringBase<wchar_t>(L"Value"), MakeIOVariableName(chassisInputs, EntryOf(chassisInputs, 1)));
    EXPECT_EQ(qx::kfe::StringBase<wchar_t>(L"Inputs-Status"), MakeIOVariableName(otherInputs, EntryOf(otherInputs, 0)));

    ASSERT_EQ(S_OK, CreatePdoItems(&Provider(), SlaveItem(), &PdoOf(*chassis, kInputsPdo)));
    EXPECT_EQ((std::vector<std::wstring>{L"Status", L"Value"}), ChildNames());

    // So do the modules in its slots.
    qx::ecat::configurator::logic::CModuleLogicItem* module = nullptr;
    // The module is created by the chassis, so that its PDO hangs below a slave of that maker when
    // the name is formed.
    ASSERT_EQ(0, chassis->CreateModule({0, kChassisMaker, kChassisInputModule, 1, 0}, L"", 1, &module));
    ASSERT_NE(nullptr, module);
    auto* const channels = dynamic_cast<const CPDOLogicItem*>(module->GetPDOCollection()->GetChildAt(0));
    ASSERT_NE(nullptr, channels);
    EXPECT_EQ(qx::kfe::StringBase<wchar_t>(L"DI 1"), MakeIOVariableName(*channels, EntryOf(*channels, 0)));
}

TEST_F(IOVariableItemsTest, AServiceFailureEndsTheWalkAndKeepsTheItemsMadeSoFar) {
    auto* const slave = MakeSlave(kOstrander, kMixedIO);
    CPDOLogicItem& inputs = PdoOf(*slave, kInputsPdo);
    // The first item is made and the second request is refused, so the walk fails at Value with
    // Status already in place.
    project_->IOVariableService()->FailCreatesAfter(1, E_ACCESSDENIED);

    // The host's own error comes back unchanged, and the item made before it is not taken away
    // again. A caller that needs all or nothing has to clean up itself.
    EXPECT_EQ(E_ACCESSDENIED, CreatePdoItems(&Provider(), SlaveItem(), &inputs));
    EXPECT_EQ((std::vector<std::wstring>{L"Inputs-Status"}), ChildNames());
    EXPECT_TRUE(::IsEqualGUID(GUID_NULL, EntryOf(inputs, 1).GetHostItemId())) << "the refused entry has no item";
}

// Covers the functions for a single entry: making an item, updating it, an entry without a type
// code, and arguments that are refused.
TEST_F(IOVariableItemsTest, OneItemIsMadeAndUpdatedThroughTheService) {
    auto* const slave = MakeSlave(kOstrander, kMixedIO);
    CPDOLogicItem& inputs = PdoOf(*slave, kInputsPdo);
    CIOLogicItem& status = EntryOf(inputs, 0);

    CqxComPtr<IUnknown> made;
    ASSERT_EQ(S_OK, CreateIOVariableItem(&Provider(), SlaveItem(), &inputs, &status, made.Receive()));
    ASSERT_EQ(1u, slaveItem_->Children().size());
    HostProjectItem* const item = slaveItem_->Children()[0].Get();
    // The cast goes through IovProjectItem to name one particular IUnknown of the item, the same
    // one that SlaveItem() uses, so that the plain pointers can be compared.
    EXPECT_EQ(static_cast<IUnknown*>(static_cast<IovProjectItem*>(item)), made.Get());
    EXPECT_EQ(nullptr, item->Bag()->Find(L"ECAT.Index")) << "written by the walk over the PDO only";

    // The name the host item has now is put right by the update, and kept by the entry.
    item->SetName(L"Renamed");
    // Both sides get the stale name, so the checks after the update show that it writes the item
    // and the entry alike.
    status.SetURLName(L"Renamed");
    EXPECT_EQ(S_OK, UpdateIOVariableItem(&Provider(), &inputs, &status, made.Get()));
    EXPECT_EQ((Variable{L"Inputs-Status", 7, 0, 0}), Describe(item));
    EXPECT_EQ(qx::kfe::StringBase<wchar_t>(L"Inputs-Status"), status.GetURLName());

    // Nothing to make or update for an entry whose data type has no code.
    CIOLogicItem& image = EntryOf(inputs, 4);
    // The stale value shows that the call clears the out parameter even when it makes nothing.
    // S_FALSE counts as success for SUCCEEDED, so a caller must look at the pointer or compare
    // with S_OK.
    IUnknown* none = reinterpret_cast<IUnknown*>(1);
    EXPECT_EQ(S_FALSE, CreateIOVariableItem(&Provider(), SlaveItem(), &inputs, &image, &none));
    EXPECT_EQ(nullptr, none);
    // The item passed belongs to Status. Its unchanged name shows that nothing was written to it
    // for the byte array.
    EXPECT_EQ(S_FALSE, UpdateIOVariableItem(&Provider(), &inputs, &image, made.Get()));
    EXPECT_EQ(L"Inputs-Status", item->Name());
    EXPECT_EQ(1u, slaveItem_->Children().size());

    // The host's refusal is passed on, and the entry keeps its name.
    EXPECT_EQ(E_INVALIDARG, UpdateIOVariableItem(&Provider(), &inputs, &status, SlaveItem())) << "no I/O variable";
    EXPECT_EQ(E_POINTER, CreateIOVariableItem(&Provider(), nullptr, &inputs, &status, &none));
    EXPECT_EQ(E_POINTER, CreateIOVariableItem(nullptr, SlaveItem(), &inputs, &status, &none));
    EXPECT_EQ(E_POINTER, CreatePdoItems(&Provider(), SlaveItem(), nullptr));
    EXPECT_EQ(E_POINTER, UpdateIOVariableItem(&Provider(), &inputs, &status, nullptr));
}

// The caller's structure may change only when everything has succeeded, so each refused allocation
// must leave both the name and the type code as they were.
TEST_F(IOVariableItemsTest, AttributesAnswerOutOfMemoryAndLeaveTheirOutAsItWas) {
    auto* const slave = MakeSlave(kOstrander, kMixedIO);
    const CPDOLogicItem& diagnostics = PdoOf(*slave, kDiagnosticsPdo);
    // The fourth entry is the INT16 with the long name, chosen because its variable name needs
    // memory of its own and so adds a request that can be refused.
    const CIOLogicItem& temperature = EntryOf(diagnostics, 3);
    qx::test::MallocSpyRegistration spy;
    qx::test::TaskAllocatorRefusals refusals(*spy);
    qx::test::RefusalLoop loop(refusals);
    while (loop.NextRound()) {
        // A new structure for each round, so that nothing from an earlier round can pass for the
        // result of this one.
        IOVariableAttributes out;
        out.name = L"before";
        const HRESULT result = loop.Answer(static_cast<HRESULT>(0x80054401),
                                           [&] { return GetIOVariableAttributes(diagnostics, temperature, out); });
        if (loop.Refused()) {
            EXPECT_EQ(qx::kfe::StringBase<wchar_t>(L"before"), out.name) << loop;
            EXPECT_FALSE(out.typeCode.has_value()) << loop;
        } else {
            // In a round without a refusal the call runs to its end, so the complete result is
            // checked here.
            EXPECT_EQ(S_OK, result);
            EXPECT_EQ(qx::kfe::StringBase<wchar_t>(L"Diagnostics-Temperature of the second sensor board"), out.name);
            EXPECT_EQ(std::optional<ULONG>(3), out.typeCode);
            EXPECT_EQ(0u, out.direction);
            EXPECT_EQ(9u, out.ioIndex) << "after the six entries of the assigned Inputs and three of its own";
        }
    }
}

} // namespace
} // namespace provider_test

// Where the provider lets items stand, asked through its child validator about real host items.

#include "ProviderTestSupport.h"

#include "HostObject.h"
#include "HostProject.h"
#include "framework/HostProjectFakes.h"

#include <host/ProjectProvider.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace provider_test {
namespace {

// A host item that counts the queries made of it.
class QueriedItem : public qx::test::FakeProjectItem {
public:
    QueriedItem() : FakeProjectItem(nullptr, kMasterType, nullptr) {}
    // The count rises before the query is passed on, so a query that fails is counted as well. The
    // answer itself is the one the fake gives.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        ++queries;
        return FakeProjectItem::QueryInterface(iid, out);
    }
    int queries = 0;
};

class ChildPlacementTest : public ::testing::Test {
protected:
    void SetUp() override {
        validator_ = Part<IovChildValidator>(provider_.Get());
        project_ = Part<IovProjectProvider2>(provider_.Get());
        // The validator refuses to judge without an attached project, so the tests of the
        // placement rules depend on this step.
        ASSERT_EQ(S_OK, project_->AttachProject(static_cast<IovProject*>(hostProject_.Get())));
    }
    void TearDown() override {
        // The order gives the counts below their meaning. The provider is still alive when they
        // are read, so a reference to the host project that it kept after DetachProject would show
        // up as a live object.
        EXPECT_EQ(S_OK, project_->DetachProject(nullptr));
        hostProject_->Close();
        hostProject_.Reset();
        EXPECT_EQ(0, HostLiveObjectCount()) << "kit objects left behind";
        EXPECT_EQ(0, qx::test::HostProjectFakeCensus::alive) << "fakes left alive";
    }

    // The validator's answer for a kit item of the child type under one of the parent type.
    HRESULT Place(const GUID& parentType, const GUID& childType) {
        // The pair is really added to the host project, even where the rules forbid it; the
        // validator is asked about it afterwards and its answer returned. Each call adds a new
        // pair under the root.
        const HostComPtr<HostProjectItem> parent = hostProject_->Root()->AddChild(parentType, L"Parent");
        const HostComPtr<HostProjectItem> child = parent->AddChild(childType, L"Child");
        return validator_->ValidateChild(static_cast<IovProjectItem*>(parent.Get()),
                                         static_cast<IovProjectItem*>(child.Get()), 0);
    }

    CqxComPtr<IzrProvider> provider_ = NewProvider();
    HostComPtr<HostProject> hostProject_ = HostProject::Create();
    CqxComPtr<IovChildValidator> validator_;
    CqxComPtr<IovProjectProvider2> project_;
};

TEST_F(ChildPlacementTest, MastersStandUnderEveryRealTimeTarget) {
    for (const GUID& target : kTargetTypes) {
        EXPECT_EQ(S_OK, Place(target, kMasterType)) << TextOf(target);
    }
}

TEST_F(ChildPlacementTest, RulesByChildType) {
    // The rules hang on the child's type. A master wants a target above it, an Ethernet or chassis
    // slave a master, an E-bus slave an Ethernet slave, and a module an Ethernet or E-bus slave.
    // The chassis module is looser: a foreign parent will do, but an Ethernet slave or a master
    // will not. I/O variables and targets pass under all parents tried, and an unknown child is
    // refused even under a target.
    const struct {
        const char* what;
        GUID parent;
        GUID child;
        HRESULT expected;
    } cases[] = {
        {"master under master", kMasterType, kMasterType, E_FAIL},
        {"master under a foreign item", kForeignType, kMasterType, E_FAIL},
        {"Ethernet slave under master", kMasterType, kEnetSlaveType, S_OK},
        {"Ethernet slave under target", kTargetTypes[0], kEnetSlaveType, E_FAIL},
        {"chassis slave under master", kMasterType, kChassisSlaveType, S_OK},
        {"chassis slave under Ethernet slave", kEnetSlaveType, kChassisSlaveType, E_FAIL},
        {"E-bus slave under Ethernet slave", kEnetSlaveType, kEbusSlaveType, S_OK},
        {"E-bus slave under master", kMasterType, kEbusSlaveType, E_FAIL},
        {"E-bus slave under chassis slave", kChassisSlaveType, kEbusSlaveType, E_FAIL},
        {"module under Ethernet slave", kEnetSlaveType, kModuleType, S_OK},
        {"module under E-bus slave", kEbusSlaveType, kModuleType, S_OK},
        {"module under chassis slave", kChassisSlaveType, kModuleType, E_FAIL},
        {"module under master", kMasterType, kModuleType, E_FAIL},
        {"chassis module under target", kTargetTypes[3], kChassisModulePeekType, S_OK},
        {"chassis module under a foreign item", kForeignType, kChassisModulePeekType, S_OK},
        {"chassis module under chassis slave", kChassisSlaveType, kChassisModulePeekType, S_OK},
        {"chassis module under Ethernet slave", kEnetSlaveType, kChassisModulePeekType, E_FAIL},
        {"chassis module under master", kMasterType, kChassisModulePeekType, E_FAIL},
        {"I/O variable under module", kModuleType, kIOVariableType, S_OK},
        {"I/O variable under target", kTargetTypes[0], kIOVariableType, S_OK},
        {"I/O variable under a foreign item", kForeignType, kIOVariableType, S_OK},
        {"target under a foreign item", kForeignType, kTargetTypes[5], S_OK},
        {"target under master", kMasterType, kTargetTypes[9], S_OK},
        {"unknown type under master", kMasterType, kForeignType, E_FAIL},
        {"unknown type under target", kTargetTypes[0], kForeignType, E_FAIL},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.expected, Place(c.parent, c.child)) << c.what;
    }
}

TEST_F(ChildPlacementTest, NullItemsAreRefusedWithoutAskingTheOther) {
    // Both fakes count their queries, so the test can show that the item which is present is left
    // alone when the other is null, whichever side is missing.
    const auto parent = qx::test::MakeFake<QueriedItem>();
    const auto child = qx::test::MakeFake<QueriedItem>();
    EXPECT_EQ(E_POINTER, validator_->ValidateChild(parent.Get(), nullptr, 0));
    EXPECT_EQ(E_POINTER, validator_->ValidateChild(nullptr, child.Get(), 0));
    EXPECT_EQ(0, parent->queries);
    EXPECT_EQ(0, child->queries);
}

TEST_F(ChildPlacementTest, AnItemWhoseIdentityFailsPassesTheFailureOn) {
    const auto parent = qx::test::MakeFake<QueriedItem>();
    const auto child = qx::test::MakeFake<QueriedItem>();
    // Both fakes are of the master type, and a master under a master gives E_FAIL. E_ACCESSDENIED
    // can therefore only be the parent's own failure handed through, not a verdict of the rules.
    parent->qximResult = E_ACCESSDENIED;
    EXPECT_EQ(E_ACCESSDENIED, validator_->ValidateChild(parent.Get(), child.Get(), 0));
    EXPECT_EQ(0, child->queries) << "the child is read after the parent";
}

TEST_F(ChildPlacementTest, WithoutAnAttachedProjectNothingIsPlaced) {
    EXPECT_EQ(S_OK, project_->DetachProject(nullptr));
    // This pair gives S_OK while a project is attached, so the missing project is what changes the
    // answer.
    EXPECT_EQ(E_UNEXPECTED, Place(kTargetTypes[0], kMasterType));

    // A provider that was never attached must answer like one that has been detached, so a second
    // one is made and asked about an equally valid pair.
    const CqxComPtr<IzrProvider> fresh = NewProvider();
    const auto freshValidator = Part<IovChildValidator>(fresh.Get());
    const HostComPtr<HostProjectItem> target = hostProject_->Root()->AddChild(kTargetTypes[0], L"Target");
    const HostComPtr<HostProjectItem> master = target->AddChild(kMasterType, L"Master");
    EXPECT_EQ(E_UNEXPECTED, freshValidator->ValidateChild(static_cast<IovProjectItem*>(target.Get()),
                                                          static_cast<IovProjectItem*>(master.Get()), 0));
    // TearDown detaches and expects S_OK, so the fixture's provider gets its project back before
    // the test ends.
    ASSERT_EQ(S_OK, project_->AttachProject(static_cast<IovProject*>(hostProject_.Get())));
}

} // namespace
} // namespace provider_test

// Discovery of a whole controller through the loaded module while the controller fails one of
// its calls: a fault declared in its description hits the first, second, third ... remote call
// of the session (an error code, a count that does not fit, a dropped session). Whatever call
// fails, nothing crashes, every item the copy made is whole (its item object bound and linked
// to a logic item), and the project saves and opens again with the same items.

#include "HostDiscovery.h"
#include "HostDiscoveryServices.h"
#include "HostIOVariableService.h"
#include "HostItemPath.h"
#include "HostProject.h"
#include "HostProjectItem.h"
#include "HostPropertyBag.h"
#include "HostServicesObject.h"
#include "HostSession.h"

#include "E2eSupport.h"
#include "support/MallocSpy.h"
#include "support/Mutation.h"
#include "support/RefusalLoop.h"
#include "support/TaskAllocatorRefusals.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Every item below the item, one line each: its path of names, whether an item object stands
// for it and whether it is linked to a logic item (I/O variables and process
// data records are the host's own items).
void Describe(const HostProjectItem& item, const std::wstring& path, std::vector<std::string>& lines) {
    for (const auto& child : item.Children()) {
        const std::wstring below = path + L"/" + child->Name();
        LONG link = 0;
        const bool linked = child->Bag()->GetInt32(L"_logicItemPtr", &link) == S_OK && link != 0;
        if (IsEqualGUID(child->Type(), kHostIOVariableType) || IsEqualGUID(child->Type(), kHostProcessDataItemType)) {
            lines.push_back(e2e::Narrow(below) + " host's own");
        } else {
            lines.push_back(e2e::Narrow(below) + (child->ItemObject() != nullptr ? " bound" : " unbound") +
                            (linked ? " linked" : " unlinked"));
        }
        Describe(*child.Get(), below, lines);
    }
}

class DiscoveryFaultSweepTest : public testing::Test {
protected:
    void SetUp() override {
        ::SetEnvironmentVariableW(L"QXECATRPC_CONTROLLER_DIR", controllers_.Path().c_str());
        for (const wchar_t* name : {L"OpenDiscoveryProgress.gd", L"CloseDiscoveryProgress.gd",
                                    L"PartialDiscoveryWarning.gd"}) {
            projects_.Write(name, "# the user waits\n");
        }
        projects_.Write(L"HaltCustomFpgaWarning.gd", "output 3 = 1\noutput 5 = 1\n");
        std::wstring error;
        ASSERT_EQ(S_OK, session_.LoadModule(e2e::DiscoveryModule(), error)) << e2e::Narrow(error);
    }
    void TearDown() override {
        session_.Close();
        ::SetEnvironmentVariableW(L"QXECATRPC_CONTROLLER_DIR", nullptr);
    }

    static std::string Controller() { return e2e::FileBytes(e2e::DataFile(L"controllers/127.0.0.10.xml")); }
    // The two-adapter controller with the fault element, if any, as its last declaration.
    void WriteController(const std::string& fault) {
        std::string description = Controller();
        description.insert(description.rfind("</Controller>"), fault + "\n");
        controllers_.Write(L"127.0.0.10.xml", description);
    }
    void ExpectWholeItems(const std::vector<std::string>& items) const {
        for (const std::string& line : items) {
            EXPECT_TRUE(line.find(" bound linked") != std::string::npos ||
                        line.find(" host's own") != std::string::npos)
                << line;
        }
    }

    // A fresh copy of the empty target, pointed at the controller; null, with a failure, when it
    // cannot be opened.
    HostProjectItem* OpenEmptyTarget(std::wstring& project) {
        project = projects_.Write(L"project.xml", e2e::FileBytes(e2e::DataFile(L"empty-target.xml")));
        std::wstring error;
        EXPECT_EQ(S_OK, session_.OpenProject(project, error)) << e2e::Narrow(error);
        HostProjectItem* const target = FindItemByPath(*session_.Project(), L"Controller", error);
        EXPECT_NE(nullptr, target) << e2e::Narrow(error);
        if (target != nullptr) {
            target->Bag()->SetText(L"alias.value", L"127.0.0.10", 1);
        }
        return target;
    }
    // Lists the target's adapters and copies every copyable one, in the user's order (by key);
    // answers the copy's result, S_FALSE when the listing gave nothing to copy.
    static HRESULT CopyEveryAdapter(IzrProvider& provider, HostProjectItem& target) {
        HostDiscoveryDialog dialog;
        std::wstring error;
        const HRESULT listed = dialog.Open(provider, target, error);
        if (listed != S_OK) {
            return FAILED(listed) ? listed : S_FALSE;
        }
        std::vector<const HostDiscoveryRow*> chosen;
        for (const HostDiscoveryRow& row : dialog.Rows()) {
            if (!row.IsFolder() && row.Copyable()) {
                chosen.push_back(&row);
            }
        }
        // The copier lists in the order of the record ids it made; the user's order is by key.
        std::sort(chosen.begin(), chosen.end(),
                  [](const HostDiscoveryRow* a, const HostDiscoveryRow* b) { return a->key < b->key; });
        return chosen.empty() ? S_FALSE : dialog.Copy(chosen);
    }
    // Copies every copyable adapter into a fresh copy of the empty target, saves and reopens it;
    // answers the copy's result.
    HRESULT CopyAll(std::vector<std::string>& items) {
        std::wstring project;
        HostProjectItem* const target = OpenEmptyTarget(project);
        if (target == nullptr) {
            return E_UNEXPECTED;
        }
        const HRESULT result = CopyEveryAdapter(*session_.Provider(), *target);
        Describe(*session_.Project()->Root(), L"", items);
        std::wstring error;
        EXPECT_EQ(S_OK, session_.SaveProject(project, error)) << e2e::Narrow(error);
        // What was saved opens again into the same items, each bound and linked.
        EXPECT_EQ(S_OK, session_.OpenProject(project, error)) << e2e::Narrow(error);
        std::vector<std::string> reopened;
        if (session_.Project() != nullptr) {
            Describe(*session_.Project()->Root(), L"", reopened);
        }
        EXPECT_EQ(items, reopened);
        session_.CloseProject();
        return result;
    }

    paxum::test::TemporaryFolder controllers_;
    paxum::test::TemporaryFolder projects_;
    HostSession session_;
};

TEST_F(DiscoveryFaultSweepTest, AFailedCallAtAnyStepLeavesOnlyWholeItems) {
    WriteController("");
    std::vector<std::string> whole;
    ASSERT_EQ(S_OK, CopyAll(whole));
    // The whole bus came in: adapters, their slaves and modules, all of them whole.
    ASSERT_LT(10u, whole.size());

    const char* const faults[] = {
        R"(<Fault code="0x80054540" after="%u" times="1"/>)",
        R"(<Fault code="0x80054540" after="%u"/>)",
        R"(<Fault code="0x80054530" count="40000" after="%u" times="1"/>)",
        R"(<Fault drop="true" after="%u"/>)",
    };
    for (const char* fault : faults) {
        // Far more calls than a session of the undisturbed road makes (each listing and each copy
        // opens a session of its own, whose calls the fault counts afresh): the last runs meet
        // no fault and must bring the whole bus in.
        constexpr unsigned kCalls = 60;
        for (unsigned after = 0; after <= kCalls; ++after) {
            char element[128];
            std::snprintf(element, sizeof(element), fault, after);
            SCOPED_TRACE(element);
            WriteController(element);
            std::vector<std::string> items;
            const HRESULT result = CopyAll(items);
            ExpectWholeItems(items);
            if (after == kCalls) {
                EXPECT_EQ(S_OK, result);
                EXPECT_EQ(whole, items);
            }
            if (HasFailure()) {
                return;
            }
        }
    }
}

// A whole-controller copy whose first, second, third ... task-memory request is refused: it fails,
// keeping whole items only, or it brought the whole bus in; nothing leaks. One adapter with a
// coupler, a terminal and a modular device keeps the rounds few.
TEST_F(DiscoveryFaultSweepTest, AWholeControllerCopyThatRunsOutOfTaskMemoryLeavesWholeItemsOnly) {
    controllers_.Write(L"127.0.0.10.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<Controller>
  <Adapter id="1" adapterIndex="0" name="Onboard Ethernet 1"/>
  <Master id="100" name="EtherCAT Master" adapterIndex="0">
    <Slave id="1000" name="Coupler" vendor="0x00C4E1A7" product="0x00000C10" revision="0x00010000"/>
    <Slave id="1001" name="Inputs" vendor="0x00C4E1A7" product="0x00000D04" revision="0x00000001"/>
    <Slave id="1003" name="Modular" vendor="0x00A7C3E5" product="0x00002000" revision="0x00010000">
      <Modules mode="normal">
        <Module slot="1" vendor="0x00A7C3E5" product="0x00000801"/>
      </Modules>
    </Slave>
  </Master>
</Controller>
)");
    std::vector<std::string> whole;
    ASSERT_EQ(S_OK, CopyAll(whole));
    ASSERT_LT(4u, whole.size());

    qx::test::MallocSpyRegistration spy;
    // Refused from a request on, the copy meets a failure at every later step; refused once, it
    // goes on past the failure, and what came in after it must be whole too.
    for (const qx::test::Refuse which : {qx::test::Refuse::FromTheFirstOn, qx::test::Refuse::TheFirstOnly}) {
        SCOPED_TRACE(which == qx::test::Refuse::TheFirstOnly ? "one request refused" : "every request refused");
        qx::test::TaskAllocatorRefusals refusals(*spy, which);
        qx::test::RefusalLoop loop(refusals);
        while (loop.NextRound()) {
            std::wstring project;
            HostProjectItem* const target = OpenEmptyTarget(project);
            ASSERT_NE(nullptr, target);
            std::vector<std::string> before;
            Describe(*session_.Project()->Root(), L"", before);
            const HRESULT result = loop.Run([&] { return CopyEveryAdapter(*session_.Provider(), *target); });
            std::vector<std::string> items;
            Describe(*session_.Project()->Root(), L"", items);
            ExpectWholeItems(items);
            if (!loop.Refused() || result == S_OK) {
                EXPECT_EQ(S_OK, result) << loop;
                EXPECT_EQ(whole, items) << loop;
            } else {
                // A copier that could not be made lists nothing (S_FALSE) and nothing is copied;
                // a failure keeps what was made before it, and after it when the copy could go
                // on. Devices after one that stayed out take the default names it left free.
                EXPECT_TRUE(result == S_FALSE || FAILED(result)) << loop << ": " << std::hex << result;
                if (result == S_FALSE) {
                    EXPECT_EQ(before, items) << loop;
                }
                EXPECT_GE(whole.size(), items.size()) << loop;
                for (const std::string& line : items) {
                    EXPECT_EQ(1, std::count(items.begin(), items.end(), line)) << loop << ": " << line;
                }
            }
            // What is left saves and opens again into the same items.
            std::wstring error;
            EXPECT_EQ(S_OK, session_.SaveProject(project, error)) << loop << ": " << e2e::Narrow(error);
            EXPECT_EQ(S_OK, session_.OpenProject(project, error)) << loop << ": " << e2e::Narrow(error);
            std::vector<std::string> reopened;
            if (session_.Project() != nullptr) {
                Describe(*session_.Project()->Root(), L"", reopened);
            }
            EXPECT_EQ(items, reopened) << loop;
            session_.CloseProject();
            if (HasFailure()) {
                return;
            }
        }
        EXPECT_LT(0u, loop.RefusedRounds());
    }
}

// Damaged descriptions: the stand-in refuses most of them (the controller does not answer), and
// those it reads describe odd buses. Either way the copy brings in whole items or none.
TEST_F(DiscoveryFaultSweepTest, DamagedControllerDescriptionsGiveWholeItemsOrNone) {
    unsigned copied = 0;
    const auto copies = qx::test::MutatedCopies(Controller(), 1500, 0xD15C0u);
    for (std::size_t index = 0; index < copies.size(); ++index) {
        SCOPED_TRACE(testing::Message() << "copy " << index);
        controllers_.Write(L"127.0.0.10.xml", copies[index]);
        std::vector<std::string> items;
        if (CopyAll(items) == S_OK) {
            ++copied;
        }
        ExpectWholeItems(items);
        if (HasFailure()) {
            return;
        }
    }
    // Both roads are walked: a run that never copies tests only the refusals.
    EXPECT_LT(0u, copied);
    EXPECT_GT(copies.size(), copied);
}

} // namespace

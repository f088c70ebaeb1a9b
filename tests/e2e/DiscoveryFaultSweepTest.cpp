// Discovery of a whole controller through the loaded module while the controller fails one of
// its calls: a fault declared in its description hits the first, second, third ... remote call
// of the session (an error code, a count that does not fit, a dropped session). Whatever call
// fails, nothing crashes, every item the copy made is whole (its item object bound and linked
// to a logic item), and the project saves and opens again with the same items.

#include "HostItemPath.h"
#include "HostProject.h"
#include "HostProjectItem.h"
#include "HostPropertyBag.h"
#include "HostServicesObject.h"
#include "HostSession.h"

#include "DiscoverySupport.h"
#include "E2eSupport.h"
#include "support/Mutation.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

class DiscoveryFaultSweepTest : public testing::Test {
protected:
    void SetUp() override {
        ::SetEnvironmentVariableW(L"QXECATRPC_CONTROLLER_DIR", controllers_.Path().c_str());
        e2e::WriteProgressPrograms(projects_);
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
    // Copies every copyable adapter into a fresh copy of the empty target, saves and reopens it;
    // answers the copy's result.
    HRESULT CopyAll(std::vector<std::string>& items) {
        std::wstring project;
        HostProjectItem* const target = OpenEmptyTarget(project);
        if (target == nullptr) {
            return E_UNEXPECTED;
        }
        const HRESULT result = e2e::CopyRows(*session_.Provider(), *target);
        e2e::DescribeItems(*session_.Project()->Root(), L"", items);
        std::wstring error;
        EXPECT_EQ(S_OK, session_.SaveProject(project, error)) << e2e::Narrow(error);
        // What was saved opens again into the same items, each bound and linked.
        EXPECT_EQ(S_OK, session_.OpenProject(project, error)) << e2e::Narrow(error);
        std::vector<std::string> reopened;
        if (session_.Project() != nullptr) {
            e2e::DescribeItems(*session_.Project()->Root(), L"", reopened);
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
            e2e::ExpectWholeItems(items);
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
        e2e::ExpectWholeItems(items);
        if (HasFailure()) {
            return;
        }
    }
    // Both roads are walked: a run that never copies tests only the refusals.
    EXPECT_LT(0u, copied);
    EXPECT_GT(copies.size(), copied);
}

} // namespace

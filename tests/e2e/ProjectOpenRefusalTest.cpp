// Opening a project through the loaded module while the task allocator refuses its first,
// second, third ... request: every open either fails and closes the project, or opens it whole
// (its save the same bytes as an undisturbed open's), and no round leaves a block behind.

#include "HostSession.h"

#include "E2eSupport.h"
#include "support/MallocSpy.h"
#include "support/RefusalLoop.h"
#include "support/TaskAllocatorRefusals.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class ProjectOpenRefusalTest : public testing::Test {
protected:
    void SetUp() override {
        std::wstring error;
        ASSERT_EQ(S_OK, session_.LoadModule(e2e::BusModule(), error)) << e2e::Narrow(error);
    }

    // The bytes that a save right after the open writes.
    std::string SavedAfterOpen(const std::wstring& project) {
        std::wstring error;
        EXPECT_EQ(S_OK, session_.OpenProject(project, error)) << e2e::Narrow(error);
        const std::wstring saved = folder_.Path() + L"\\saved.xml";
        EXPECT_EQ(S_OK, session_.SaveProject(saved, error)) << e2e::Narrow(error);
        return e2e::FileBytes(saved);
    }

    paxum::test::TemporaryFolder folder_;
    HostSession session_;
};

TEST_F(ProjectOpenRefusalTest, AnOpenThatRunsOutOfTaskMemoryFailsOrOpensTheWholeProject) {
    for (const wchar_t* fixture : {L"slave-bus.xml", L"modular-bus.xml"}) {
        SCOPED_TRACE(e2e::Narrow(fixture));
        const std::wstring project = e2e::DataFile(fixture);
        // The undisturbed open also fills what the module keeps for the process (the catalog of
        // device profiles), so that no round counts it as a leak.
        const std::string whole = SavedAfterOpen(project);
        session_.CloseProject();

        qx::test::MallocSpyRegistration spy;
        qx::test::TaskAllocatorRefusals refusals(*spy);
        qx::test::RefusalLoop loop(refusals);
        while (loop.NextRound()) {
            std::wstring error;
            const HRESULT result = loop.Run([&] { return session_.OpenProject(project, error); });
            if (result != S_OK) {
                EXPECT_TRUE(loop.Refused()) << loop << ": " << e2e::Narrow(error);
                EXPECT_TRUE(FAILED(result)) << loop << ": " << std::hex << result;
                EXPECT_FALSE(error.empty()) << loop;
                EXPECT_EQ(nullptr, session_.Project()) << loop;
            } else {
                const std::wstring saved = folder_.Path() + L"\\saved.xml";
                EXPECT_EQ(S_OK, session_.SaveProject(saved, error)) << loop;
                EXPECT_EQ(whole, e2e::FileBytes(saved)) << loop << ": the open lost or changed a key";
            }
            session_.CloseProject();
            if (HasFailure()) {
                break;
            }
        }
        EXPECT_LT(0u, loop.RefusedRounds());
    }
}

} // namespace

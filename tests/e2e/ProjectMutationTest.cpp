// Damaged project files opened through the loaded module: each copy either opens, and then saves
// and opens again, or is refused with an error line and the project closed; the file itself is
// never written by a failed open, and nothing crashes or hangs.

#include "HostSession.h"

#include "E2eSupport.h"
#include "support/Mutation.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Outcome {
    unsigned opened = 0;
    unsigned refused = 0;
};

Outcome OpenEveryCopy(HostSession& session, const wchar_t* fixture, unsigned count, std::uint32_t seed) {
    const paxum::test::TemporaryFolder folder;
    const std::wstring saved = folder.Path() + L"\\saved.xml";
    Outcome outcome;
    const auto copies = qx::test::MutatedCopies(e2e::FileBytes(e2e::DataFile(fixture)), count, seed);
    for (std::size_t index = 0; index < copies.size(); ++index) {
        SCOPED_TRACE(testing::Message() << e2e::Narrow(fixture) << ", copy " << index);
        const std::wstring path = folder.Write(L"project.xml", copies[index]);
        std::wstring error;
        if (session.OpenProject(path, error) != S_OK) {
            ++outcome.refused;
            EXPECT_FALSE(error.empty());
            EXPECT_EQ(nullptr, session.Project());
        } else {
            ++outcome.opened;
            EXPECT_EQ(S_OK, session.SaveProject(saved, error)) << e2e::Narrow(error);
            // What a save writes of an accepted file must open again.
            EXPECT_EQ(S_OK, session.OpenProject(saved, error)) << e2e::Narrow(error);
        }
        EXPECT_EQ(copies[index], e2e::FileBytes(path)) << "the open wrote the project file";
        if (testing::Test::HasFailure()) {
            break;
        }
    }
    return outcome;
}

class ProjectMutationTest : public testing::Test {
protected:
    void SetUp() override {
        std::wstring error;
        ASSERT_EQ(S_OK, session_.LoadModule(e2e::BusModule(), error)) << e2e::Narrow(error);
    }

    HostSession session_;
};

TEST_F(ProjectMutationTest, DamagedBusProjectsOpenWholeOrAreRefusedWithAnError) {
    for (const auto& [fixture, seed] : {std::pair{L"slave-bus.xml", 0x5EB05u}, std::pair{L"modular-bus.xml", 0x30D5u}}) {
        const Outcome outcome = OpenEveryCopy(session_, fixture, 2000, seed);
        // Both roads are walked: a run that only refuses, or only opens, tests half of it.
        EXPECT_LT(0u, outcome.opened) << e2e::Narrow(fixture);
        EXPECT_LT(0u, outcome.refused) << e2e::Narrow(fixture);
        if (HasFailure()) {
            return;
        }
    }
}

} // namespace

// ovhost as a user runs it: what it prints, and what it answers.

#include "E2eSupport.h"
#include "OvhostRun.h"

#include <gtest/gtest.h>

namespace {

using e2e::RunOvhost;

std::string Narrow(const std::wstring& text) {
    return std::string(text.begin(), text.end());
}

TEST(OvhostCommandLineTest, OpenWithTreePrintsEveryItemWithItsTypeIdAndState) {
    const auto run = RunOvhost(L"open \"" + e2e::DataFile(L"two-targets.xml") + L"\" --tree");
    EXPECT_EQ(0u, run.exitCode) << run.err;
    EXPECT_EQ("", run.err);
    EXPECT_EQ("Line Controller  (real-time target)  {0E4A7C1B-36D2-4F0B-9A51-7C2E8D6B1F30}  bound, linked\n"
              "  EtherCAT Master  (ECATMaster)  {5B6F0D92-0E1C-4A47-8E35-1D9C4B7A2E68}  bound, valid, linked\n"
              "Test Stand  (real-time target)  {7D3A1F2E-5C4B-4A69-8E71-2F0B9C6D4E13}  bound, linked\n"
              "Notes  ({C1D2E3F4-0A1B-4C2D-8E3F-405162738495})  {A9B8C7D6-E5F4-4321-9876-0FEDCBA98765}  unbound\n",
              run.out);
}

TEST(OvhostCommandLineTest, EachFailureIsOneLineOnStandardErrorWithItsExitCode) {
    const std::wstring missing = e2e::DataFile(L"no-such-project.xml");
    const struct {
        std::wstring arguments;
        unsigned long exitCode;
        std::string errorStart;
    } cases[] = {
        {L"open \"" + missing + L"\" --tree", 1, "ovhost: " + Narrow(missing) + ": "},
        {L"open \"" + e2e::DataFile(L"two-targets.xml") + L"\" --module no-such.zrx", 1,
         "ovhost: no-such.zrx: cannot load the module: 0x8007007E"},
        {L"", 2, "ovhost: no command"},
        {L"frobnicate project.xml", 2, "ovhost: unknown command frobnicate"},
        {L"open", 2, "ovhost: open takes one PROJECT"},
        {L"open a.xml --colour", 2, "ovhost: unknown option --colour"},
        {L"open a.xml --module", 2, "ovhost: --module needs a path"},
    };
    for (const auto& row : cases) {
        const auto run = RunOvhost(row.arguments);
        const std::string arguments = Narrow(row.arguments);
        EXPECT_EQ(row.exitCode, run.exitCode) << arguments;
        EXPECT_EQ("", run.out) << arguments;
        EXPECT_EQ(0u, run.err.find(row.errorStart)) << arguments << ": " << run.err;
        ASSERT_FALSE(run.err.empty());
        EXPECT_EQ(run.err.size() - 1, run.err.find('\n')) << arguments << ": one line";
    }
}

TEST(OvhostCommandLineTest, HelpListsTheCommands) {
    const auto run = RunOvhost(L"--help");
    EXPECT_EQ(0u, run.exitCode);
    EXPECT_EQ(0u, run.out.find("usage: ovhost COMMAND PROJECT [ITEM] [options]\n"));
    EXPECT_NE(std::string::npos, run.out.find("\n  open PROJECT [--tree]"));
}

} // namespace

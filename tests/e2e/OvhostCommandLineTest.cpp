// ovhost as a user runs it: what it prints, and what it answers.

#include "E2eSupport.h"
#include "OvhostRun.h"

#include <gtest/gtest.h>

namespace {

using e2e::RunOvhost;

// Each wide character is cut to one char with no encoding step, so the paths and arguments passed
// through here have to be plain ASCII for the comparisons to hold.
std::string Narrow(const std::wstring& text) {
    return std::string(text.begin(), text.end());
}

TEST(OvhostCommandLineTest, OpenWithTreePrintsEveryItemWithItsTypeIdAndState) {
    const auto run = RunOvhost(L"open \"" + e2e::DataFile(L"two-targets.xml") + L"\" --tree");
    EXPECT_EQ(0u, run.exitCode) << run.err;
    EXPECT_EQ("", run.err);
    // The whole output is compared, so item order, the two spaces of indent per level and the last
    // newline are all fixed. The Notes row shows a type without a display name: its type id is
    // printed in the parentheses instead.
    EXPECT_EQ("Line Controller  (real-time target)  {0E4A7C1B-36D2-4F0B-9A51-7C2E8D6B1F30}  bound, valid, linked\n"
              "  EtherCAT Master  (ECATMaster)  {5B6F0D92-0E1C-4A47-8E35-1D9C4B7A2E68}  bound, valid, linked\n"
              "Test Stand  (real-time target)  {7D3A1F2E-5C4B-4A69-8E71-2F0B9C6D4E13}  bound, valid, linked\n"
              "Notes  ({C1D2E3F4-0A1B-4C2D-8E3F-405162738495})  {A9B8C7D6-E5F4-4321-9876-0FEDCBA98765}  unbound\n",
              run.out);
}

TEST(OvhostCommandLineTest, EachFailureIsOneLineOnStandardErrorWithItsExitCode) {
    const std::wstring missing = e2e::DataFile(L"no-such-project.xml");
    const struct {
        std::wstring arguments;
        // 1 stands for a well-formed command that failed on its file or module, 2 for a command
        // line that is wrong in itself, such as an unknown option or a missing argument.
        unsigned long exitCode;
        // Just the start of the message is fixed, so the reason that follows the missing file's
        // path may vary.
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
        // This has to stop the test: on an empty string size() - 1 wraps around to npos, which is
        // also what find returns, so the next check would pass with no message at all.
        ASSERT_FALSE(run.err.empty());
        // The first newline must be the last character, which rules out both a second line and a
        // missing line end.
        EXPECT_EQ(run.err.size() - 1, run.err.find('\n')) << arguments << ": one line";
    }
}

TEST(OvhostCommandLineTest, OpenWithTreeShowsTheHostsIOVariableItemsAsItsOwn) {
    const auto run = RunOvhost(L"open \"" + e2e::DataFile(L"io-variables.xml") + L"\" --tree");
    EXPECT_EQ(0u, run.exitCode) << run.err;
    // The leading newline and indent tie the match to a complete row one level below the top.
    EXPECT_NE(std::string::npos,
              run.out.find("\n  Inputs-Status  (I/O variable)  {3C5E7A91-2B4D-4F6A-8C1E-5D7F9B0A2C4E}  unbound\n"))
        << run.out;
}

TEST(OvhostCommandLineTest, PropsPrintsEachPropertyOnALineThatReadsBackExactly) {
    const std::wstring project = L"\"" + e2e::DataFile(L"io-variables.xml") + L"\"";
    const auto variable = RunOvhost(L"props " + project + L" Station/Inputs-Status");
    EXPECT_EQ(0u, variable.exitCode) << variable.err;
    EXPECT_EQ("", variable.err);
    EXPECT_EQ("\"ECAT.Index\" int32 0 persist\n"
              "\"ECAT.PDO.IsTxPDO\" boolean true persist\n"
              "\"IOVariable.Direction\" uint32 0 persist\n"
              "\"IOVariable.DisplayName\" text \"Inputs-Status\" persist\n"
              "\"IOVariable.IOIndex\" uint32 0 persist\n"
              "\"IOVariable.TypeCode\" uint32 7 persist\n"
              "\"_pdoIndex\" int32 0 persist\n",
              variable.out);

    const auto station = RunOvhost(L"props " + project + L" Station");
    EXPECT_EQ(0u, station.exitCode) << station.err;
    // Quotes, tab, backslash and newline come out as two-character escapes, which keeps a property
    // on one line. The offset lies below the 32-bit minimum of -2147483648, so a value cut to
    // int32 would show.
    EXPECT_EQ("\"Note\" text \"Line \\\"A\\\"\\tB\\\\C\\nend\" persist\n"
              "\"Offset\" int64 -9000000000 persist\n",
              station.out);

    // The provider's load links the master: a runtime property, never saved.
    const auto master = RunOvhost(L"props " + project + L" \"Line Controller/EtherCAT Master\"");
    EXPECT_EQ(0u, master.exitCode) << master.err;
    EXPECT_EQ(0u, master.out.find("\"ECAT.Adapter.Index\" uint32 1 persist\n")) << master.out;
    const size_t link = master.out.find("\n\"_logicItemPtr\" int32 ");
    ASSERT_NE(std::string::npos, link) << master.out;
    // The word with its newline is nine characters, so it must begin eight before the newline that
    // ends this row. A match further down would give a larger position and fail. The value between
    // is left open.
    EXPECT_EQ(master.out.find(" runtime\n", link), master.out.find('\n', link + 1) - 8) << master.out;

    const struct {
        std::wstring arguments;
        unsigned long exitCode;
        std::string errorStart;
    } failures[] = {
        {L"props " + project, 2, "ovhost: props takes PROJECT and ITEM"},
        {L"props " + project + L" Station/Missing", 1, "ovhost: "},
    };
    for (const auto& row : failures) {
        const auto run = RunOvhost(row.arguments);
        EXPECT_EQ(row.exitCode, run.exitCode) << Narrow(row.arguments);
        EXPECT_EQ("", run.out);
        EXPECT_EQ(0u, run.err.find(row.errorStart)) << run.err;
        EXPECT_EQ(run.err.size() - 1, run.err.find('\n')) << "one line: " << run.err;
    }
}

TEST(OvhostCommandLineTest, HelpListsTheCommands) {
    const auto run = RunOvhost(L"--help");
    EXPECT_EQ(0u, run.exitCode);
    // Position 0 makes the usage line the first output; the entries below are matched by their
    // beginnings, so their descriptions can change freely.
    EXPECT_EQ(0u, run.out.find("usage: ovhost COMMAND PROJECT [ITEM] [options]\n"));
    EXPECT_NE(std::string::npos, run.out.find("\n  open PROJECT [--tree]"));
    EXPECT_NE(std::string::npos, run.out.find("\n  props PROJECT ITEM "));
}

} // namespace

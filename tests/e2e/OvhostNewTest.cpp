// ovhost new as a user runs it: the rows of the "New" dialog under an item, and the item that a
// row creates, saved with the project; failures change nothing.

#include "E2eSupport.h"
#include "OvhostRun.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

namespace {

using e2e::RunOvhost;

using e2e::Narrow;

// Google Test builds a new fixture object for each test, so each one starts from its own fresh
// copy of the project and can save into it without disturbing the others.
class OvhostNewTest : public testing::Test {
protected:
    // Keeps a path or name with spaces together as one argument. Quotes inside the text are not
    // escaped.
    std::wstring Quoted(const std::wstring& text) const { return L"\"" + text + L"\""; }

    // Must stay declared before project_: members are initialised in declaration order, and
    // project_ is made by writing into this folder.
    paxum::test::TemporaryFolder folder_;
    const std::wstring project_ =
        folder_.Write(L"project.xml", e2e::FileBytes(e2e::DataFile(L"create-new-targets.xml")));
};

TEST_F(OvhostNewTest, ListPrintsTheRowsOfTheTargetsMasterWizard) {
    const struct {
        const wchar_t* parent;
        // The complete expected output. In the second case the literals join to three spaces after
        // "controller.", and the failure test below has to pass the row with the same spacing.
        const char* rows;
    } cases[] = {
        {L"Empty Controller",
         "EtherCAT Master Device  [folder]\nEtherCAT Master Device/Offline EtherCAT Master\n"},
        {L"Single Controller", "EtherCAT Master Device  [folder]\n"
                               "EtherCAT Master Device/You can have only one EtherCAT master per controller. "
                               "  An EtherCAT master already "
                               "is associated with this controller.\n"},
    };
    // A target that already has its master still lists with exit code 0: the refusal arrives as a
    // row under the folder, not as an error.
    for (const auto& c : cases) {
        const auto run = RunOvhost(L"new " + Quoted(project_) + L" " + Quoted(c.parent) + L" --list");
        EXPECT_EQ(0u, run.exitCode) << run.err;
        EXPECT_EQ("", run.err);
        EXPECT_EQ(c.rows, run.out) << Narrow(c.parent);
    }
}

TEST_F(OvhostNewTest, ARowCreatesItsItemAndTheProjectIsSavedWithIt) {
    const auto run = RunOvhost(L"new " + Quoted(project_) +
                               L" \"Empty Controller\" \"EtherCAT Master Device/Offline EtherCAT Master\"");
    // Stops the test on failure, since the checks below read what this run saved.
    ASSERT_EQ(0u, run.exitCode) << run.err;
    EXPECT_EQ("", run.err);
    EXPECT_EQ("Empty Controller/EtherCAT Master: created; " + Narrow(project_) + " saved\n", run.out);
    const std::string saved = e2e::FileBytes(project_);
    EXPECT_NE(std::string::npos, saved.find("key=\"ECAT.Adapter.Index\" type=\"uint32\" value=\"256\""));
    EXPECT_EQ(std::string::npos, saved.find("_logicItemPtr"));

    // Read back, the new master is bound and linked like any other.
    const auto tree = RunOvhost(L"open " + Quoted(project_) + L" --tree");
    EXPECT_EQ(0u, tree.exitCode) << tree.err;
    // Other targets in the project have masters too, so the search for the new one starts at its
    // own target.
    const size_t target = tree.out.find("Empty Controller");
    ASSERT_NE(std::string::npos, target) << tree.out;
    // The newline and two spaces match a direct child of a target. The position found is that of
    // the newline, not of the name.
    const size_t master = tree.out.find("\n  EtherCAT Master  (ECATMaster)  {", target);
    ASSERT_NE(std::string::npos, master) << tree.out;
    // Leaves out the newlines at both ends: with newlines at 100 and 160 it takes 59 characters
    // from 101.
    const std::string line = tree.out.substr(master + 1, tree.out.find('\n', master + 1) - master - 1);
    const std::string state = "  bound, valid, linked";
    // Guards the subtraction below, where a shorter line would wrap the unsigned size and make
    // substr throw.
    ASSERT_GT(line.size(), state.size());
    EXPECT_EQ(state, line.substr(line.size() - state.size())) << line;
}

TEST_F(OvhostNewTest, ARowThatCreatesNothingOrNamesNoRowFailsAndSavesNothing) {
    const std::string before = e2e::FileBytes(project_);
    // A row has to be named by its full path and be one that creates an item. The folder alone is
    // found but creates nothing, and "Offline EtherCAT Master" without its folder is not found.
    // Exit code 2 is for the entry with neither ROW nor --list.
    const struct {
        std::wstring arguments;
        unsigned long exitCode;
        std::string error;
    } cases[] = {
        {L"\"Single Controller\" \"EtherCAT Master Device/You can have only one EtherCAT master per "
         L"controller.   "
         L"An EtherCAT master already is associated with this controller.\"",
         1, "ovhost: Single Controller: row \"EtherCAT Master Device/You can have only one"},
        {L"\"Empty Controller\" \"EtherCAT Master Device\"", 1,
         "ovhost: Empty Controller: row \"EtherCAT Master Device\" created nothing\n"},
        // Without device profiles the slave wizard only says so.
        {L"\"Line Controller/EtherCAT Master\" \"EtherCAT Slave Device/<No items found>\"", 1,
         "ovhost: Line Controller/EtherCAT Master: row \"EtherCAT Slave Device/<No items found>\" created "
         "nothing\n"},
        {L"\"Empty Controller\" \"Offline EtherCAT Master\"", 1,
         "ovhost: Empty Controller: no row \"Offline EtherCAT Master\""},
        {L"Nowhere --list", 1, "ovhost: no item \"Nowhere\" in the project\n"},
        {L"\"Empty Controller\"", 2,
         "ovhost: new takes PROJECT, PARENT and ROW, or PROJECT, PARENT and --list"},
    };
    for (const auto& c : cases) {
        const auto run = RunOvhost(L"new " + Quoted(project_) + L" " + c.arguments);
        EXPECT_EQ(c.exitCode, run.exitCode) << Narrow(c.arguments);
        EXPECT_EQ("", run.out) << Narrow(c.arguments);
        // Only the beginning has to match, so an entry may stop early, as the first does in the
        // middle of its long row name.
        EXPECT_EQ(0u, run.err.find(c.error)) << Narrow(c.arguments) << ": " << run.err;
        EXPECT_EQ(before, e2e::FileBytes(project_)) << "never saved on failure";
    }
    // --list belongs to new, so open turns it down as a usage error.
    EXPECT_EQ(2u, RunOvhost(L"open " + Quoted(project_) + L" --list").exitCode);
    const auto help = RunOvhost(L"--help");
    EXPECT_NE(std::string::npos, help.out.find("\n  new PROJECT PARENT --list\n"));
    EXPECT_NE(std::string::npos, help.out.find("\n  new PROJECT PARENT ROW [--fpga-support]\n"));
}

} // namespace

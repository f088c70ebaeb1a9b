// ovhost's item commands (menu, run) as a user runs them: items named by their path, and
// failures that name the item and change nothing.

#include "E2eSupport.h"
#include "OvhostRun.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <windows.h>


namespace {

using e2e::RunOvhost;

using e2e::Narrow;

// Two layers of escaping meet in the table. The C++ text \\/ reaches ovhost as \/, which stands
// for a slash inside a name, so Cell A\/B is a single item. An unescaped slash splits the path:
// Cell A/B asks for B under Cell A, and no such item exists.
TEST(OvhostItemCommandsTest, AnItemIsNamedByItsPathWithEscapedSlashes) {
    const std::wstring project = L"\"" + e2e::DataFile(L"slash-names.xml") + L"\"";
    // Found items: the target's shadow offers a menu without rows; the item of another component
    // has none, and the failure names the item as the user wrote it.
    const struct {
        // Carries its own command line quotes, because the names contain spaces.
        std::wstring item;
        // Expected start of stderr; an empty string marks a row that must succeed.
        std::string error;
    } cases[] = {
        {L"\"Cell A\\/B\"", ""},
        {L"\"Cell A\\/B/Back\\\\Slash\"", "ovhost: Cell A\\/B/Back\\\\Slash: no context menu: 0x80004002"},
        {L"\"Cell A/B\"", "ovhost: no item \"Cell A/B\" in the project\n"},
        {L"\"Cell A\\/B/Back\\Slash\"",
         "ovhost: item path \"Cell A\\/B/Back\\Slash\": a \"\\\" must be followed by \"/\" or \"\\\"\n"},
        {L"\"Cell A\\/B/\"", "ovhost: no item \"Cell A\\/B/\" in the project\n"},
    };
    for (const auto& row : cases) {
        const auto run = RunOvhost(L"menu " + project + L" " + row.item);
        // Holds for both kinds of row: a menu without rows prints nothing, and a failure writes to
        // stderr alone.
        EXPECT_EQ("", run.out) << Narrow(row.item);
        if (row.error.empty()) {
            EXPECT_EQ(0u, run.exitCode) << Narrow(row.item);
            EXPECT_EQ("", run.err) << Narrow(row.item);
            continue;
        }
        EXPECT_EQ(1u, run.exitCode) << Narrow(row.item);
        // A result of 0 from find means that stderr begins with the expected text. The entry for
        // Back\\Slash stops after 0x80004002 (E_NOINTERFACE), so whatever follows the code on that
        // line is left open.
        EXPECT_EQ(0u, run.err.find(row.error)) << Narrow(row.item) << ": " << run.err;
        // Has to stop the test on empty stderr. There size() - 1 would wrap to the largest size_t,
        // which equals npos, the result of find on an empty string, and the one-line check below
        // would pass.
        ASSERT_FALSE(run.err.empty());
        // The first newline must be the last character, so a second line fails and so does a
        // missing line end.
        EXPECT_EQ(run.err.size() - 1, run.err.find('\n')) << "one line";
    }
}

// The rows share one writable copy of the project in a temporary folder, so even a wrong save
// would not reach the test data. Its bytes are read once before the first run and compared after
// each one.
TEST(OvhostItemCommandsTest, ACommandThatCannotRunFailsAndLeavesTheProjectAsItWas) {
    paxum::test::TemporaryFolder folder;
    const std::wstring project =
        folder.Write(L"project.xml", e2e::FileBytes(e2e::DataFile(L"two-targets.xml")));
    const std::string before = e2e::FileBytes(project);
    const struct {
        // What follows the project on the command line: ITEM, then COMMAND, either as the title of
        // a menu row or as a GUID with an index after the colon.
        std::wstring arguments;
        // 1 when the request is complete but cannot be carried out, 2 when the command line itself
        // is wrong, as in the last row, which has no COMMAND.
        unsigned long exitCode;
        std::string error;
    } cases[] = {
        {L"\"Line Controller\" {7E71E78E-8209-4B82-9A0C-32255E9FE432}:0", 1,
         "ovhost: Line Controller: command \"{7E71E78E-8209-4B82-9A0C-32255E9FE432}:0\" was not handled by the item"},
        {L"\"Line Controller\" \"Online Master State...\"", 1,
         "ovhost: Line Controller: no menu row \"Online Master State...\""},
        {L"\"Line Controller/EtherCAT Master\" Utilities --page answer.gd", 1,
         "ovhost: Line Controller/EtherCAT Master: no menu row \"Utilities\""},
        {L"\"Line Controller/EtherCAT Master\" {7E71E78E-8209-4B82-9A0C-32255E9FE432}:1", 1,
         "ovhost: Line Controller/EtherCAT Master: command \"{7E71E78E-8209-4B82-9A0C-32255E9FE432}:1\" was "
         "not "
         "handled by the item"},
        {L"Nowhere {7E71E78E-8209-4B82-9A0C-32255E9FE432}:0", 1,
         "ovhost: no item \"Nowhere\" in the project\n"},
        {L"\"Line Controller\"", 2, "ovhost: run takes PROJECT, ITEM and COMMAND"},
    };
    for (const auto& row : cases) {
        const auto run = RunOvhost(L"run " + std::wstring(L"\"") + project + L"\" " + row.arguments);
        EXPECT_EQ(row.exitCode, run.exitCode) << Narrow(row.arguments);
        EXPECT_EQ("", run.out) << Narrow(row.arguments);
        EXPECT_EQ(0u, run.err.find(row.error)) << Narrow(row.arguments) << ": " << run.err;
        // Compared inside the loop, so a save shows up in the turn of the row that caused it.
        EXPECT_EQ(before, e2e::FileBytes(project)) << "never saved on failure";
    }
    // An option given to the wrong command is a usage error and is not silently ignored. No
    // answer.gd is created in this test; the expected message is about the option, not about the
    // script.
    const auto run = RunOvhost(L"open \"" + project + L"\" --page answer.gd");
    EXPECT_EQ(2u, run.exitCode);
    EXPECT_EQ(0u, run.err.find("ovhost: --page is an option of run")) << run.err;
    // A menu command without its ITEM is a usage error too.
    EXPECT_EQ(2u, RunOvhost(L"menu \"" + project + L"\"").exitCode);
}

TEST(OvhostItemCommandsTest, HelpTellsHowToNameItemsAndCommands) {
    const auto run = RunOvhost(L"--help");
    EXPECT_EQ(0u, run.exitCode);
    // The newline and two spaces in front pin the entry to the start of a help line. The menu
    // entry is matched only up to its arguments, while the run entry below must also end its line
    // there.
    EXPECT_NE(std::string::npos, run.out.find("\n  menu PROJECT ITEM "));
    EXPECT_NE(std::string::npos, run.out.find("\n  run PROJECT ITEM COMMAND [--page SCRIPT]\n"));
    // Without the C++ escapes, the text looked for says to write "/" as "\/" and "\" as "\\", the
    // two escapes that the path tests rely on.
    EXPECT_NE(std::string::npos,
              run.out.find("inside a name write \"/\" as \"\\/\" and \"\\\" as \"\\\\\"."));
}

// The whole output is compared, so order and spacing count. Two spaces separate title, command id
// and state. A submenu row has the word submenu in place of the last two, and its children follow
// with two more spaces of indent. The ids have the GUID:index form that the run tests pass as
// COMMAND.
TEST(OvhostItemCommandsTest, MenuListsTheMastersRowsWithTheSubmenuIndented) {
    const auto run = RunOvhost(L"menu \"" + e2e::DataFile(L"target-two-masters.xml") +
                               L"\" \"Line Controller/Absent Master\"");
    EXPECT_EQ(0u, run.exitCode) << run.err;
    EXPECT_EQ("", run.err);
    // A master that does not run on its target cannot show its online state.
    EXPECT_EQ("Utilities  submenu\n"
              "  Import Device Profiles...  {B669C40C-240F-46DE-9E7B-18E776BC14D7}:0  enabled\n"
              "Online Master State...  {7E71E78E-8209-4B82-9A0C-32255E9FE432}:0  disabled\n",
              run.out);
}

} // namespace

TEST(OvhostItemCommandsTest, RunExecutesACommandWithItsPageAndSavesTheProject) {
    paxum::test::TemporaryFolder folder;
    const std::wstring project =
        folder.Write(L"project.xml", e2e::FileBytes(e2e::DataFile(L"target-two-masters.xml")));
    // The key, type and value in this script line come back below as the three attributes of the
    // saved property.
    const std::wstring page = folder.Write(L"state.gd", "set ECAT.Master.Comments text \"seen online\"\n");
    // The master runs on its simulated controller, so its online state is offered.
    ::SetEnvironmentVariableW(L"QXECATRPC_CONTROLLER_DIR", e2e::DataFile(L"controllers").c_str());
    // The variable lives in the test's own process, so ovhost has to be started while it is set.
    // It would also outlast this test, which is why it is deleted with nullptr after the last run
    // that needs it.
    const auto run =
        RunOvhost(L"run \"" + project + L"\" \"Line Controller/EtherCAT Master\" \"Online Master State...\"" +
                  L" --page \"" + page + L"\"");
    EXPECT_EQ(0u, run.exitCode) << run.err;
    EXPECT_EQ("", run.err);
    // The report repeats the command as the user typed it, here the row's title, and names the
    // file that was written.
    EXPECT_EQ("Line Controller/EtherCAT Master: ran \"Online Master State...\"; " + Narrow(project) +
                  " saved\n",
              run.out);
    // Serves twice: as proof of what the first run stored, and as the baseline that the refused
    // run must leave untouched.
    const std::string saved = e2e::FileBytes(project);
    EXPECT_NE(std::string::npos,
              saved.find("key=\"ECAT.Master.Comments\" type=\"text\" value=\"seen online\""));
    // Runtime properties that the command published stay out of the file.
    EXPECT_EQ(std::string::npos, saved.find("_isRPCOpen"));
    EXPECT_EQ(std::string::npos, saved.find("_logicItemPtr"));

    // A master that does not run offers no online state: nothing runs and nothing is saved.
    const auto refused =
        RunOvhost(L"run \"" + project + L"\" \"Line Controller/Absent Master\" \"Online Master State...\"");
    ::SetEnvironmentVariableW(L"QXECATRPC_CONTROLLER_DIR", nullptr);
    // The controllers folder was still set during the refused run, so the disabled state belongs
    // to Absent Master and not to a lost setting.
    EXPECT_EQ(1u, refused.exitCode);
    EXPECT_EQ("ovhost: Line Controller/Absent Master: command \"Online Master State...\" is disabled\n",
              refused.err);
    EXPECT_EQ(saved, e2e::FileBytes(project));
}

// The slaves of the end-to-end bus, through the module that has their device profiles: the
// online state is offered for a slave the controller has, by name, and not for one it lacks.
TEST(OvhostItemCommandsTest, SlavesOfferTheirOnlineDeviceStateWhenTheControllerHasThem) {
    paxum::test::TemporaryFolder folder;
    const std::wstring project =
        folder.Write(L"project.xml", e2e::FileBytes(e2e::DataFile(L"slave-bus.xml")));
    const std::wstring page = folder.Write(L"state.gd", "set ECAT.Slave.Sync0Shift uint32 300\n");
    // Begins with a space so that it can be appended to a finished command line.
    const std::wstring module = L" --module \"" + e2e::BusModule() + L"\"";
    ::SetEnvironmentVariableW(L"QXECATRPC_CONTROLLER_DIR", e2e::DataFile(L"controllers").c_str());
    const struct {
        const wchar_t* item;
        // The last column of the row, the one part of the output that differs between the two
        // slaves.
        const char* state;
    } menus[] = {
        {L"Bus Controller/EtherCAT Master/Coupler/Inputs", "enabled"},
        {L"Bus Controller/EtherCAT Master/Spare", "disabled"},
    };
    for (const auto& menu : menus) {
        const auto run = RunOvhost(L"menu \"" + project + L"\" \"" + menu.item + L"\"" + module);
        EXPECT_EQ(0u, run.exitCode) << run.err;
        EXPECT_EQ(std::string("Online Device State...  {7E71E78E-8209-4B82-9A0C-32255E9FE432}:0  ") +
                      menu.state + "\n",
                  run.out);
    }
    // Picks the command by the title that the menus above printed. The controllers folder set for
    // them still applies here and is cleared straight after the run.
    const auto run = RunOvhost(L"run \"" + project + L"\" \"Bus Controller/EtherCAT Master/Axis 1\" " +
                               L"\"Online Device State...\" --page \"" + page + L"\"" + module);
    ::SetEnvironmentVariableW(L"QXECATRPC_CONTROLLER_DIR", nullptr);
    EXPECT_EQ(0u, run.exitCode) << run.err;
    EXPECT_EQ("Bus Controller/EtherCAT Master/Axis 1: ran \"Online Device State...\"; " + Narrow(project) +
                  " saved\n",
              run.out);
    const std::string saved = e2e::FileBytes(project);
    // What the pages published for themselves stays out of the file.
    for (const char* runtime : {"_masterName", "_SyncInputEnabled", "_slaveLastEmergency", "_logicItemPtr"}) {
        // Searches the raw file for the bare name, so it fails wherever the name turns up, as a
        // key or inside a value.
        EXPECT_EQ(std::string::npos, saved.find(runtime)) << runtime;
    }
}

// A page given on the command line calls the module's page functions with the slave's item,
// and what it stores is saved with the project.
TEST(OvhostItemCommandsTest, RunsAPageThatCallsTheModulesPageFunctions) {
    paxum::test::TemporaryFolder folder;
    const std::wstring project = folder.Write(L"project.xml", e2e::FileBytes(e2e::DataFile(L"slave-bus.xml")));
    // Each line calls one page function and stores its answer under the key after store.
    const std::wstring page = folder.Write(L"checks.gd", "call IsPositionAvailable item 4 store Page.PositionFour\n"
                                                         "call CheckNameConflict item \"axis 2\" store Page.Name\n");
    ::SetEnvironmentVariableW(L"QXECATRPC_CONTROLLER_DIR", e2e::DataFile(L"controllers").c_str());
    const auto run = RunOvhost(L"run \"" + project + L"\" \"Bus Controller/EtherCAT Master/Axis 1\" " +
                               L"\"Online Device State...\" --page \"" + page + L"\" --module \"" + e2e::BusModule() +
                               L"\"");
    ::SetEnvironmentVariableW(L"QXECATRPC_CONTROLLER_DIR", nullptr);
    EXPECT_EQ(0u, run.exitCode) << run.err;
    const std::string saved = e2e::FileBytes(project);
    // Position 4 is answered 0 and the name "axis 2" is answered -2. Answers are stored as int32,
    // so the second is written with its sign and not as 4294967294.
    EXPECT_NE(std::string::npos, saved.find("key=\"Page.PositionFour\" type=\"int32\" value=\"0\"")) << saved;
    EXPECT_NE(std::string::npos, saved.find("key=\"Page.Name\" type=\"int32\" value=\"-2\"")) << saved;

    // The item takes a failed page as a cancel; ovhost says why and saves nothing.
    const std::wstring refused = folder.Write(L"refused.gd", "call IsPositionAvailable item 4 expect 1\n");
    ::SetEnvironmentVariableW(L"QXECATRPC_CONTROLLER_DIR", e2e::DataFile(L"controllers").c_str());
    // Repeats the call for position 4 that has just answered 0, now with expect 1. As 0 is not 1,
    // the page fails at its first line, which gives the :1: in the message, and both values are
    // printed as eight hex digits.
    const auto failed = RunOvhost(L"run \"" + project + L"\" \"Bus Controller/EtherCAT Master/Axis 1\" " +
                                  L"\"Online Device State...\" --page \"" + refused + L"\" --module \"" +
                                  e2e::BusModule() + L"\"");
    ::SetEnvironmentVariableW(L"QXECATRPC_CONTROLLER_DIR", nullptr);
    EXPECT_EQ(1u, failed.exitCode);
    EXPECT_EQ("ovhost: Bus Controller/EtherCAT Master/Axis 1: command \"Online Device State...\": a page failed: " +
                  Narrow(refused) + ":1: IsPositionAvailable answered 0x00000000, expected 0x00000001\n",
              failed.err);
    // The baseline is the file as the first run saved it, with the stored answers in it, not the
    // project as it was copied.
    EXPECT_EQ(saved, e2e::FileBytes(project));
}

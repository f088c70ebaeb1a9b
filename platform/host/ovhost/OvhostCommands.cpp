/*
 * Runs one command of the ovhost command line and returns its exit code: 0 for success, 1 for a
 * failure, 2 for wrong usage. The arguments are parsed into one structure, options that belong to
 * other commands are partly checked, and the command's function takes over. Each of these checks
 * its operands, loads the module, opens the project in a session of its own, finds the item by its
 * path and then acts. Results go to out, failures and progress to err. The run, new and discover
 * functions save the project as their last step, so an earlier failure returns before that save.
 */
#include "OvhostCommands.h"

#include "HostItemCommands.h"
#include "HostDeploymentFramework.h"
#include "HostItemPath.h"
#include "HostResultText.h"
#include "HostResults.h"
#include "HostServicesObject.h"
#include "HostSession.h"
#include "OvhostDiscover.h"
#include "OvhostDeploy.h"
#include "OvhostMenu.h"
#include "OvhostNew.h"
#include "OvhostOutput.h"
#include "OvhostProps.h"
#include "OvhostResTree.h"
#include "HostResourceTree.h"
#include "OvhostTree.h"

#include <windows.h>

#include <algorithm>
#include <new>

namespace {

// Parse matches the option names and RunOvhost the command names by literal text of their own, so
// a change to either has to be repeated here.
const wchar_t kUsage[] =
    L"usage: ovhost COMMAND PROJECT [ITEM] [options]\n"
    L"\n"
    L"Runs the stand-in host against the EtherCAT provider module and a project file.\n"
    L"\n"
    L"commands:\n"
    L"  open PROJECT [--tree]   load the module, open the project and let the provider load it;\n"
    L"                          --tree prints the item tree (name, type, item id, state: bound or\n"
    L"                          unbound, valid or why not, linked to a logic item)\n"
    L"  menu PROJECT ITEM       print the item's context menu: text, command id, enabled or disabled\n"
    L"  props PROJECT ITEM      print the item's properties, sorted by key, one a line:\n"
    L"                          \"KEY\" TYPE VALUE persist|runtime; key and text values are quoted,\n"
    L"                          with \\\", \\\\, \\n, \\r, \\t and \\uXXXX escapes\n"
    L"  restree PROJECT ITEM    print the item's hardware resource tree as the host reads it: one\n"
    L"                          node a line (name and [type]), its members indented below it as\n"
    L"                          NAME = \"VALUE\" (quoted as props quotes), then its child nodes\n"
    L"  run PROJECT ITEM COMMAND [--page SCRIPT]\n"
    L"                          run the command (a menu row's text, or its id as menu prints it)\n"
    L"                          and save the project; --page SCRIPT answers every property page\n"
    L"                          the command shows\n"
    L"  new PROJECT PARENT --list\n"
    L"                          print the rows that the \"New\" dialog offers under PARENT, one a\n"
    L"                          line: the row's key, then [folder] or [disabled] for a row that\n"
    L"                          cannot be chosen\n"
    L"  new PROJECT PARENT ROW [--fpga-support]\n"
    L"                          create the item of the row whose key is ROW under PARENT and save\n"
    L"                          the project; --fpga-support lets the host report its FPGA support\n"
    L"  discover PROJECT PARENT --controller ADDRESS --list [--fpga-support]\n"
    L"                          print what the controller holds under PARENT (a target, master or\n"
    L"                          slave) against the project: the copier's folder, then one record a\n"
    L"                          line, its key and new, matching, different: REASON or not copyable:\n"
    L"                          REASON; a message instead of records as [message] TEXT\n"
    L"  discover PROJECT PARENT --controller ADDRESS --copy all|KEYS [--fpga-support]\n"
    L"                          copy the records of the keys (comma-separated), or every copyable one\n"
    L"                          in the order --list prints them; print the new items and save the\n"
    L"                          project. ADDRESS names a controller\n"
    L"                          of QXECATRPC_CONTROLLER_DIR, or a description file (FOLDER/NAME.xml);\n"
    L"                          it becomes the target's alias.value. Program files run are printed\n"
    L"                          on stderr as progress: NAME or warning: NAME with their inputs\n"
    L"  deploy PROJECT TARGET --out FOLDER\n"
    L"                          check the EtherCAT items of the real-time target TARGET and, when\n"
    L"                          no check finds a conflict, write their deployment (one file per\n"
    L"                          master, slave and module, and manifest.txt) into FOLDER; prints\n"
    L"                          one line per file (file name and display name); a conflict is\n"
    L"                          printed as ITEM: MESSAGE, and then nothing is written. The checks\n"
    L"                          ask the target's controller (of QXECATRPC_CONTROLLER_DIR); the\n"
    L"                          module writes through the framework under the installer's shared\n"
    L"                          folder, whatever --framework names\n"
    L"  upload PROJECT TARGET --from FOLDER\n"
    L"                          read the deployment in FOLDER back into the target's items (the\n"
    L"                          item at each deployed path is reloaded, a missing one created)\n"
    L"                          and save the project; a folder or document that is refused\n"
    L"                          leaves the project file as it was\n"
    L"  compare PROJECT TARGET --with FOLDER [--resolve GUID]\n"
    L"                          compare the target's items with the deployment in FOLDER: one line\n"
    L"                          per difference, ITEM: MESSAGE (an item only on the target is named\n"
    L"                          by its deployed display name); --resolve GUID chooses that\n"
    L"                          resolution for every difference and prints the call it made\n"
    L"\n"
    L"ITEM and PARENT are an item's path in the tree: the names from the top-level item down,\n"
    L"joined with \"/\"; inside a name write \"/\" as \"\\/\" and \"\\\" as \"\\\\\". A ROW key is written\n"
    L"the same way: the row names from the wizard's top row down; a device of the catalog is\n"
    L"named 0xVENDOR:0xPRODUCT:0xREVISION instead.\n"
    L"\n"
    L"options:\n"
    L"  --module PATH           the provider module (default: paxumecat.zrx beside ovhost)\n"
    L"  --resolve GUID          compare: the resolution chosen for every difference\n"
    L"  --framework PATH        the deployment framework library (default: the one under the\n"
    L"                          installer's shared folder, DeploymentFramework\\qxdp_host_end.dll)\n"
    L"  --help                  this text\n";

// An empty string means that the option was not given, so an option with an empty value counts as
// absent.
struct CommandLine {
    std::wstring command;
    // The plain arguments after the command, in order; operands[0] is the project's path for every
    // command.
    std::vector<std::wstring> operands;
    std::wstring modulePath;
    std::wstring pageScript;
    std::wstring controller;
    std::wstring copy;
    std::wstring outFolder;
    std::wstring fromFolder;
    std::wstring withFolder;
    std::wstring resolution;
    std::wstring frameworkPath;
    bool tree = false;
    bool list = false;
    bool fpgaSupport = false;
    bool help = false;
};

// The module beside the running executable.
std::wstring DefaultModulePath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        // When the buffer is too small the call returns the buffer's size, so a length equal to it
        // means a cut path. The buffer then doubles, 260 to 520 to 1040, until the path fits.
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    // Keeps the folder with its final separator. If there is no separator, npos + 1 wraps to 0 and
    // the bare file name remains, which leaves the search to the loader.
    return path.substr(0, path.find_last_of(L"\\/") + 1) + L"paxumecat.zrx";
}

// False, with the reason, for an option that is unknown or lacks its value.
bool Parse(const std::vector<std::wstring>& arguments, CommandLine& line, std::wstring& error) {
    // Options and operands may be mixed in any order. An option with a value takes the next
    // argument whatever it looks like, so "--page --list" makes "--list" the script; when an
    // option is repeated, the last value stays.
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::wstring& argument = arguments[i];
        if (argument == L"--help" || argument == L"-h") {
            line.help = true;
        } else if (argument == L"--tree") {
            line.tree = true;
        } else if (argument == L"--list") {
            line.list = true;
        } else if (argument == L"--fpga-support") {
            line.fpgaSupport = true;
        } else if (argument == L"--page") {
            // This test has to come before ++i, which would otherwise step past the end of the
            // arguments.
            if (i + 1 == arguments.size()) {
                error = L"--page needs a script";
                return false;
            }
            line.pageScript = arguments[++i];
        } else if (argument == L"--controller" || argument == L"--copy") {
            if (i + 1 == arguments.size()) {
                error = argument + L" needs a value";
                return false;
            }
            (argument == L"--controller" ? line.controller : line.copy) = arguments[++i];
        } else if (argument == L"--out" || argument == L"--from" || argument == L"--with" ||
                   argument == L"--framework" || argument == L"--resolve") {
            if (i + 1 == arguments.size()) {
                error = argument + (argument == L"--resolve" ? L" needs a GUID" : L" needs a path");
                return false;
            }
            // --framework is the branch left over at the end. An option added to the condition
            // above needs its own branch here, or its value would land in frameworkPath.
            std::wstring& value = argument == L"--out"       ? line.outFolder
                                  : argument == L"--from"    ? line.fromFolder
                                  : argument == L"--with"    ? line.withFolder
                                  : argument == L"--resolve" ? line.resolution
                                                             : line.frameworkPath;
            value = arguments[++i];
        } else if (argument == L"--module") {
            if (i + 1 == arguments.size()) {
                error = L"--module needs a path";
                return false;
            }
            line.modulePath = arguments[++i];
        } else if (argument.rfind(L"--", 0) == 0) {
            // Only a double dash marks an option. Apart from -h, an argument with a single dash is
            // taken as the command or an operand.
            error = L"unknown option " + argument;
            return false;
        } else if (line.command.empty()) {
            // The first plain argument is the command, even when options stand before it.
            line.command = argument;
        } else {
            line.operands.push_back(argument);
        }
    }
    // Filled in after the loop, so that --module counts wherever it stands.
    if (line.modulePath.empty()) {
        line.modulePath = DefaultModulePath();
    }
    return true;
}

// Returns the exit code, so that a command can print its failure and leave in one statement.
int Fail(std::FILE* err, const std::wstring& message) {
    WriteText(err, L"ovhost: " + message + L"\n");
    return 1;
}

// Code 2 lets a calling script tell a mistyped command line from a command that failed.
int UsageError(std::FILE* err, const std::wstring& message) {
    WriteText(err, L"ovhost: " + message + L" (ovhost --help lists the commands)\n");
    return 2;
}

// Loads the module and opens the project; false, after the failure's line, when either fails.
bool OpenSession(const CommandLine& line, HostSession& session, std::FILE* err, int& exitCode) {
    std::wstring error;
    // The module goes first, and when it fails the project is not opened, so error holds the text
    // of the step that failed. The caller must have checked the operands already, since
    // operands[0] is read unchecked.
    if (FAILED(session.LoadModule(line.modulePath, error)) ||
        FAILED(session.OpenProject(line.operands[0], error))) {
        exitCode = Fail(err, error);
        return false;
    }
    return true;
}

// Loading the module and the project is the whole test here; the tree is printed on request, and
// nothing is saved.
int Open(const CommandLine& line, std::FILE* out, std::FILE* err) {
    if (line.operands.size() != 1) {
        return UsageError(err, L"open takes one PROJECT");
    }
    HostSession session;
    int exitCode = 0;
    if (!OpenSession(line, session, err, exitCode)) {
        return exitCode;
    }
    if (line.tree) {
        WriteText(out, FormatProjectTree(*session.Project(), session.Provider()));
    } else {
        WriteText(out, line.operands[0] + L": opened\n");
    }
    return 0;
}

// The item of the command line's ITEM, or null after the failure's line.
HostProjectItem* FindItem(const HostSession& session, const std::wstring& path, std::FILE* err, int& exitCode) {
    // The result is a plain pointer into the session's project, so callers declare the session
    // first and keep it for as long as they use the item. exitCode is set only when null is
    // returned.
    std::wstring error;
    HostProjectItem* item = FindItemByPath(*session.Project(), path, error);
    if (item == nullptr) {
        exitCode = Fail(err, error);
    }
    return item;
}

// The session of the command line's project and the item of the path in it, or null after the
// failure's line (the project's or the item's).
HostProjectItem* OpenItem(const CommandLine& line, HostSession& session, const std::wstring& path, std::FILE* err,
                          int& exitCode) {
    // When the session fails the path is not looked up, so one failure prints one line.
    return OpenSession(line, session, err, exitCode) ? FindItem(session, path, err, exitCode) : nullptr;
}

int Menu(const CommandLine& line, std::FILE* out, std::FILE* err) {
    if (line.operands.size() != 2) {
        return UsageError(err, L"menu takes PROJECT and ITEM");
    }
    HostSession session;
    int exitCode = 0;
    const HostProjectItem* item = OpenItem(line, session, line.operands[1], err, exitCode);
    if (item == nullptr) {
        return exitCode;
    }
    std::vector<HostMenuRow> rows;
    // The rows are built completely before anything is printed, so a failure leaves out empty.
    const HRESULT built = BuildItemMenu(*item, rows);
    if (FAILED(built)) {
        return Fail(err, line.operands[1] + L": no context menu: " + HostResultText(built));
    }
    WriteText(out, FormatMenuRows(*item, rows));
    return 0;
}

int Props(const CommandLine& line, std::FILE* out, std::FILE* err) {
    if (line.operands.size() != 2) {
        return UsageError(err, L"props takes PROJECT and ITEM");
    }
    HostSession session;
    int exitCode = 0;
    const HostProjectItem* item = OpenItem(line, session, line.operands[1], err, exitCode);
    if (item == nullptr) {
        return exitCode;
    }
    WriteText(out, FormatItemProperties(*item));
    return 0;
}

int ResTree(const CommandLine& line, std::FILE* out, std::FILE* err) {
    if (line.operands.size() != 2) {
        return UsageError(err, L"restree takes PROJECT and ITEM");
    }
    HostSession session;
    int exitCode = 0;
    HostProjectItem* item = OpenItem(line, session, line.operands[1], err, exitCode);
    if (item == nullptr) {
        return exitCode;
    }
    // Reading goes in two steps with separate messages: first whether the item has a resource tree
    // at all, then whether its nodes can be read.
    HostComPtr<IovhwResourceTreeNode> root;
    const HRESULT found = GetResourceTreeRoot(static_cast<IovProjectItem*>(item), root.Receive());
    if (FAILED(found)) {
        return Fail(err, line.operands[1] + L": no resource tree: " + HostResultText(found));
    }
    // The tree is copied into plain nodes before it is formatted, so a node that cannot be read
    // does not leave half a tree on out.
    HostResourceNode tree;
    const HRESULT read = ReadResourceTree(root.Get(), tree);
    if (FAILED(read)) {
        return Fail(err, line.operands[1] + L": the resource tree cannot be read: " + HostResultText(read));
    }
    WriteText(out, FormatResourceTree(tree));
    return 0;
}

// The command the user named: its id as menu prints it, else the command row of that text.
HRESULT ResolveCommand(const HostProjectItem& item, const std::wstring& named, CzrCommandId& command,
                       std::wstring& error) {
    // A name that reads as a command id is taken as one before the menu is looked at, and it is
    // not compared with the menu's rows. A row whose text has the form of an id can therefore be
    // reached only through its id.
    if (const auto id = ReadCommandIdText(named)) {
        command = *id;
        return S_OK;
    }
    std::vector<HostMenuRow> rows;
    const HRESULT built = BuildItemMenu(item, rows);
    if (FAILED(built)) {
        error = L"no context menu: " + HostResultText(built);
        return built;
    }
    for (const HostMenuRow& row : rows) {
        // Other kinds of rows are passed over, and the text must match exactly. If two command
        // rows share a text, the first one is taken.
        if (row.kind == 0 && row.text == named) {
            command = row.command;
            return S_OK;
        }
    }
    error = L"no menu row \"" + named + L"\"";
    return kHostNotFound;
}

int Run(const CommandLine& line, std::FILE* out, std::FILE* err) {
    if (line.operands.size() != 3) {
        return UsageError(err, L"run takes PROJECT, ITEM and COMMAND");
    }
    const std::wstring& projectPath = line.operands[0];
    const std::wstring& itemPath = line.operands[1];
    const std::wstring& named = line.operands[2];
    HostSession session;
    int exitCode = 0;
    const HostProjectItem* item = OpenItem(line, session, itemPath, err, exitCode);
    if (item == nullptr) {
        return exitCode;
    }
    CzrCommandId command{};
    std::wstring error;
    if (FAILED(ResolveCommand(*item, named, command, error))) {
        return Fail(err, itemPath + L": " + error);
    }
    // The host offers no disabled command to run.
    bool enabled = false;
    // Only a query that succeeds and says disabled stops the run. When the query itself fails, the
    // command is tried all the same and its own result decides.
    if (SUCCEEDED(QueryCommandEnabled(*item, command, enabled)) && !enabled) {
        return Fail(err, itemPath + L": command \"" + named + L"\" is disabled");
    }
    HostServicesObject& services = *session.Project()->Services();
    // Set before the command runs, because its property pages are answered while it executes.
    // Without --page the script is empty.
    services.SetPageScript(line.pageScript);
    // Marks where this command's dialogs start, so that entries already in the list are not blamed
    // on it.
    const size_t dialogsBefore = services.PageDialogs().size();
    const HRESULT ran = ExecuteItemCommand(*item, command);
    // Compared with S_OK rather than tested with FAILED, because S_FALSE is a success code and
    // here means that the item did not handle the command.
    if (ran != S_OK) {
        std::wstring message = itemPath + L": command \"" + named + L"\" failed: " + HostResultText(ran);
        if (ran == S_FALSE) {
            message = itemPath + L": command \"" + named + L"\" was not handled by the item";
        } else if (!services.LastProgramError().empty()) {
            message += L" (" + services.LastProgramError() + L")";
        }
        return Fail(err, message);
    }
    // An item may take a failed page as a cancel; the user still hears why the page failed.
    const auto& dialogs = services.PageDialogs();
    // Only the entries added since dialogsBefore are looked at, and the first failed page ends the
    // command before the save.
    for (size_t i = dialogsBefore; i < dialogs.size(); ++i) {
        if (dialogs[i].result == kHostPageCallFailed) {
            return Fail(err, itemPath + L": command \"" + named + L"\": a page failed: " + services.LastProgramError());
        }
    }
    // Reached only when the command returned S_OK and no page failed, so a failed run does not
    // write its partial changes to the project file.
    if (FAILED(session.SaveProject(projectPath, error))) {
        return Fail(err, error);
    }
    WriteText(out, itemPath + L": ran \"" + named + L"\"; " + projectPath + L" saved\n");
    return 0;
}

int New(const CommandLine& line, std::FILE* out, std::FILE* err) {
    // With --list there is no ROW, so two operands are expected instead of three.
    if (line.operands.size() != (line.list ? 2u : 3u)) {
        return UsageError(err, L"new takes PROJECT, PARENT and ROW, or PROJECT, PARENT and --list");
    }
    const std::wstring& projectPath = line.operands[0];
    const std::wstring& parentPath = line.operands[1];
    HostSession session;
    int exitCode = 0;
    if (!OpenSession(line, session, err, exitCode)) {
        return exitCode;
    }
    // Set before the dialog opens, so that the flag is already in place when the provider is asked
    // for its rows.
    if (line.fpgaSupport) {
        session.Project()->Services()->SetOptionFlags(kHostFpgaSupportFlag);
    }
    HostProjectItem* parent = FindItem(session, parentPath, err, exitCode);
    if (parent == nullptr) {
        return exitCode;
    }
    HostNewDialog dialog;
    std::wstring error;
    const HRESULT opened = dialog.Open(*session.Project(), *session.Provider(), *parent, error);
    if (FAILED(opened)) {
        return Fail(err, parentPath + L": " + error + L": " + HostResultText(opened));
    }
    // Returns ahead of the row lookup and the save, so listing leaves the project file alone.
    if (line.list) {
        WriteText(out, FormatNewRows(dialog));
        return 0;
    }
    const std::wstring& key = line.operands[2];
    // The row is a pointer obtained from the dialog, so the dialog has to live until Run has
    // returned.
    const HostNewRow* row = dialog.FindRow(key);
    if (row == nullptr) {
        return Fail(err, parentPath + L": no row \"" + key + L"\" (ovhost new PROJECT PARENT --list lists them)");
    }
    // Starts as null so that a run which succeeds without delivering an item can be recognised
    // below.
    HostProjectItem* created = nullptr;
    const HRESULT ran = dialog.Run(*row, created);
    if (FAILED(ran)) {
        return Fail(err, parentPath + L": row \"" + key + L"\" failed: " + HostResultText(ran));
    }
    if (ran == S_FALSE || created == nullptr) {
        // Such as a row that only says the catalog has nothing to offer: the project is as it was.
        return Fail(err, parentPath + L": row \"" + key + L"\" created nothing");
    }
    // The item exists only in memory until this save; if it fails, the command fails too, although
    // the item was created.
    if (FAILED(session.SaveProject(projectPath, error))) {
        return Fail(err, error);
    }
    WriteText(out, ItemPathOf(*created) + L": created; " + projectPath + L" saved\n");
    return 0;
}

// The rows of the keys the user gave ("all": every copyable record), or null after the line.
bool ChooseRows(const HostDiscoveryDialog& dialog, const std::wstring& keys,
                std::vector<const HostDiscoveryRow*>& chosen, std::wstring& error) {
    if (keys == L"all") {
        // Folders and records that cannot be copied are skipped silently here, while naming one by
        // its key is an error. The list may stay empty, and the command then reports that nothing
        // was copied.
        for (const HostDiscoveryRow* row : ListingOrder(dialog)) {
            if (!row->IsFolder() && row->Copyable()) {
                chosen.push_back(row);
            }
        }
        return true;
    }
    // For "A,B" the comma is at 1, giving "A", and start becomes 2. No further comma is found, so
    // min turns npos into the size 3, giving "B", and start becomes 4, which ends the loop. The
    // condition is <= so that the empty key after a final comma is looked up too instead of being
    // dropped.
    for (size_t start = 0; start <= keys.size();) {
        const size_t comma = std::min(keys.find(L',', start), keys.size());
        const std::wstring key = keys.substr(start, comma - start);
        const HostDiscoveryRow* row = dialog.FindRow(key);
        if (row == nullptr) {
            error = L"no record \"" + key + L"\" (ovhost discover PROJECT PARENT --controller ADDRESS --list lists them)";
            return false;
        }
        // The whole request is refused at the first such key, before anything is copied. The
        // caller must not use chosen after false, as it may hold the keys before it.
        if (row->IsFolder() || !row->Copyable()) {
            error = L"record \"" + key + L"\" cannot be copied" + (row->remark.empty() ? L"" : L": " + row->remark);
            return false;
        }
        chosen.push_back(row);
        start = comma + 1;
    }
    return true;
}

// Lists everything below the item, parents before their children; the item itself is left out.
void CollectItems(const HostProjectItem& item, std::vector<const HostProjectItem*>& items) {
    for (const auto& child : item.Children()) {
        items.push_back(child.Get());
        CollectItems(*child.Get(), items);
    }
}

int Discover(const CommandLine& line, std::FILE* out, std::FILE* err) {
    // The last test is true when --list and --copy are both given (true == true) or both missing
    // (false == false), so exactly one of them gets through.
    if (line.operands.size() != 2 || line.controller.empty() || line.list == !line.copy.empty()) {
        return UsageError(err, L"discover takes PROJECT, PARENT, --controller ADDRESS and --list or --copy KEYS");
    }
    const std::wstring& projectPath = line.operands[0];
    const std::wstring& parentPath = line.operands[1];
    HostSession session;
    int exitCode = 0;
    HostProjectItem* parent = OpenItem(line, session, parentPath, err, exitCode);
    if (parent == nullptr) {
        return exitCode;
    }
    HostServicesObject& services = *session.Project()->Services();
    if (line.fpgaSupport) {
        services.SetOptionFlags(kHostFpgaSupportFlag);
    }
    std::wstring error;
    // The address has to be set before the dialog opens and the provider starts its discovery.
    // With --list the command ends without a save, so the project file keeps its old address.
    if (!PointAtController(*session.Project(), *parent, line.controller, error)) {
        return Fail(err, parentPath + L": " + error);
    }
    HostDiscoveryDialog dialog;
    const HRESULT opened = dialog.Open(*session.Provider(), *parent, error);
    // Printed before the result is checked, so that the programs run so far are shown even when
    // the discovery failed.
    WriteText(err, FormatProgramRuns(services.ProgramRuns(), 0));
    if (FAILED(opened)) {
        return Fail(err, parentPath + L": " + error);
    }
    // S_FALSE passes the FAILED test above, so this case needs its own check: the call worked, but
    // there is nothing to discover under this item.
    if (opened == S_FALSE) {
        return Fail(err, parentPath + L": the provider offers no discovery under this item");
    }
    if (line.list) {
        WriteText(out, FormatDiscoveryRows(dialog));
        return 0;
    }
    std::vector<const HostDiscoveryRow*> chosen;
    if (!ChooseRows(dialog, line.copy, chosen, error)) {
        return Fail(err, parentPath + L": " + error);
    }
    // The copy does not return the items it made, so they are found by comparing the tree before
    // and after it.
    std::vector<const HostProjectItem*> before;
    CollectItems(*session.Project()->Root(), before);
    // The runs of the discovery have been printed above; from this index on they belong to the
    // copy.
    const size_t runsBefore = services.ProgramRuns().size();
    const HRESULT copied = dialog.Copy(chosen);
    WriteText(err, FormatProgramRuns(services.ProgramRuns(), runsBefore));
    if (FAILED(copied)) {
        return Fail(err, parentPath + L": the copy failed: " + HostResultText(copied));
    }
    std::vector<const HostProjectItem*> after;
    CollectItems(*session.Project()->Root(), after);
    std::wstring created;
    for (const HostProjectItem* item : after) {
        // Items are told apart by address, not by name or id, and the pointers in before are
        // compared but not followed. The lines come out in tree order, a parent ahead of its
        // children.
        if (std::find(before.begin(), before.end(), item) == before.end()) {
            created += ItemPathOf(*item) + L": created\n";
        }
    }
    // A copy can return success and still add nothing. That counts as a failure here, and the
    // project is not saved.
    if (created.empty()) {
        std::wstring message = parentPath + L": nothing was copied";
        if (!services.LastProgramError().empty()) {
            message += L" (" + services.LastProgramError() + L")";
        }
        return Fail(err, message);
    }
    if (FAILED(session.SaveProject(projectPath, error))) {
        return Fail(err, error);
    }
    WriteText(out, created + projectPath + L" saved\n");
    return 0;
}

// The deployment framework library: the option's, else the one under the installer's shared
// folder, where the module finds it too.
std::wstring FrameworkPath(const CommandLine& line) {
    // Callers run FrameworkKnown first, which makes sure that either the option or the shared
    // folder is there to build the path from.
    return line.frameworkPath.empty() ? DeploymentFrameworkPath(InstalledSharedFolder()) : line.frameworkPath;
}

// Without the option and without the installer's shared folder there is no library to look for:
// says so, instead of failing later on a path without its folder.
bool FrameworkKnown(const CommandLine& line, std::FILE* err) {
    // Tests only that a location is known, not that the library exists there.
    if (!line.frameworkPath.empty() || !InstalledSharedFolder().empty()) {
        return true;
    }
    // The exit code of Fail is dropped because this function answers yes or no; the callers return
    // 1 themselves.
    Fail(err, L"the installer's shared folder is not set (value QXSHAREDDIR of "
              L"HKLM\\Software\\Quorvex\\Common\\Installer), so the deployment framework cannot be found; "
              L"--framework PATH names its library");
    return false;
}

// The module writes a deployment through the library under the installer's shared folder, not
// the one --framework names for the host: without it every build would fail on "Call failed".
bool ModuleFindsFramework(std::FILE* err) {
    // Checked apart from --framework, so a deployment can be refused here even though that option
    // names a library. Only deploy needs this, as the other two commands do not have the module
    // write a deployment.
    const std::wstring shared = InstalledSharedFolder();
    if (shared.empty()) {
        Fail(err, L"the module writes the deployment through the deployment framework under the installer's "
                  L"shared folder (value QXSHAREDDIR of HKLM\\Software\\Quorvex\\Common\\Installer), which is "
                  L"not set");
        return false;
    }
    const std::wstring library = DeploymentFrameworkPath(shared);
    // Asks for the attributes just to learn whether the path can be found; the library is not
    // loaded here.
    if (::GetFileAttributesW(library.c_str()) == INVALID_FILE_ATTRIBUTES) {
        Fail(err, library + L": the module's deployment framework is not there");
        return false;
    }
    return true;
}

int Deploy(const CommandLine& line, std::FILE* out, std::FILE* err) {
    if (line.operands.size() != 2 || line.outFolder.empty()) {
        return UsageError(err, L"deploy takes PROJECT, TARGET and --out FOLDER");
    }
    // Both checks come before the session, so a missing framework is reported without loading the
    // module or opening the project. The order matters for the message: the first check also
    // explains --framework.
    if (!FrameworkKnown(line, err) || !ModuleFindsFramework(err)) {
        return 1;
    }
    HostSession session;
    int exitCode = 0;
    HostProjectItem* target = OpenItem(line, session, line.operands[1], err, exitCode);
    if (target == nullptr) {
        return exitCode;
    }
    // No project path is handed over, unlike in Upload: a deployment writes to its folder and not
    // to the project file.
    return DeployTarget(session, *target, FrameworkPath(line), line.outFolder, out, err);
}

int Upload(const CommandLine& line, std::FILE* out, std::FILE* err) {
    if (line.operands.size() != 2 || line.fromFolder.empty()) {
        return UsageError(err, L"upload takes PROJECT, TARGET and --from FOLDER");
    }
    if (!FrameworkKnown(line, err)) {
        return 1;
    }
    HostSession session;
    int exitCode = 0;
    HostProjectItem* target = OpenItem(line, session, line.operands[1], err, exitCode);
    if (target == nullptr) {
        return exitCode;
    }
    // operands[0] goes along as the project's path, because a successful upload ends with saving
    // the project there.
    return UploadTarget(session, *target, FrameworkPath(line), line.fromFolder, line.operands[0], out, err);
}

int Compare(const CommandLine& line, std::FILE* out, std::FILE* err) {
    if (line.operands.size() != 2 || line.withFolder.empty()) {
        return UsageError(err, L"compare takes PROJECT, TARGET and --with FOLDER");
    }
    if (!FrameworkKnown(line, err)) {
        return 1;
    }
    HostSession session;
    int exitCode = 0;
    HostProjectItem* target = OpenItem(line, session, line.operands[1], err, exitCode);
    if (target == nullptr) {
        return exitCode;
    }
    // The resolution may be empty, which means that the differences are listed without choosing
    // one for them.
    return CompareTarget(session, *target, FrameworkPath(line), line.withFolder, line.resolution, out, err);
}

} // namespace

// The entry point for one command line, without the program's own name in arguments. Running out
// of memory anywhere below becomes an ordinary failure with exit code 1; other exceptions pass
// through to the caller.
int RunOvhost(const std::vector<std::wstring>& arguments, std::FILE* out, std::FILE* err) {
    try {
        CommandLine line;
        std::wstring error;
        if (!Parse(arguments, line, error)) {
            return UsageError(err, error);
        }
        // Help is answered before the command is looked at, so it works without one. A faulty
        // option still wins, as Parse has already returned by then.
        if (line.help) {
            WriteText(out, kUsage);
            return 0;
        }
        if (line.command.empty()) {
            return UsageError(err, L"no command");
        }
        // A misplaced option is refused here instead of being ignored, so that a user does not
        // believe that it took effect.
        if (!line.pageScript.empty() && line.command != L"run") {
            return UsageError(err, L"--page is an option of run");
        }
        // These two are shared by new and discover, so the test refuses them only when the command
        // is neither.
        if ((line.list || line.fpgaSupport) && line.command != L"new" && line.command != L"discover") {
            return UsageError(err, L"--list and --fpga-support are options of new and discover");
        }
        if ((!line.controller.empty() || !line.copy.empty()) && line.command != L"discover") {
            return UsageError(err, L"--controller and --copy are options of discover");
        }
        if (line.command == L"open") {
            return Open(line, out, err);
        }
        if (line.command == L"menu") {
            return Menu(line, out, err);
        }
        if (line.command == L"props") {
            return Props(line, out, err);
        }
        if (line.command == L"run") {
            return Run(line, out, err);
        }
        if (line.command == L"restree") {
            return ResTree(line, out, err);
        }
        if (line.command == L"new") {
            return New(line, out, err);
        }
        if (line.command == L"discover") {
            return Discover(line, out, err);
        }
        if (line.command == L"deploy") {
            return Deploy(line, out, err);
        }
        if (line.command == L"upload") {
            return Upload(line, out, err);
        }
        if (line.command == L"compare") {
            return Compare(line, out, err);
        }
        // Reached when no name above matched. A new command needs its branch before this line.
        return UsageError(err, L"unknown command " + line.command);
    } catch (const std::bad_alloc&) {
        return Fail(err, L"out of memory");
    }
}

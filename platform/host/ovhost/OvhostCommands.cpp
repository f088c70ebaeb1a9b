#include "OvhostCommands.h"

#include "HostSession.h"
#include "OvhostOutput.h"
#include "OvhostTree.h"

#include <windows.h>

#include <new>

namespace {

const wchar_t kUsage[] =
    L"usage: ovhost COMMAND PROJECT [ITEM] [options]\n"
    L"\n"
    L"Runs the stand-in host against the EtherCAT provider module and a project file.\n"
    L"\n"
    L"commands:\n"
    L"  open PROJECT [--tree]   load the module, open the project and let the provider load it;\n"
    L"                          --tree prints the item tree (name, type, item id, state)\n"
    L"\n"
    L"options:\n"
    L"  --module PATH           the provider module (default: paxumecat.zrx beside ovhost)\n"
    L"  --help                  this text\n";

struct CommandLine {
    std::wstring command;
    std::vector<std::wstring> operands;
    std::wstring modulePath;
    bool tree = false;
    bool help = false;
};

// The module beside the running executable.
std::wstring DefaultModulePath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    return path.substr(0, path.find_last_of(L"\\/") + 1) + L"paxumecat.zrx";
}

// False, with the reason, for an option that is unknown or lacks its value.
bool Parse(const std::vector<std::wstring>& arguments, CommandLine& line, std::wstring& error) {
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::wstring& argument = arguments[i];
        if (argument == L"--help" || argument == L"-h") {
            line.help = true;
        } else if (argument == L"--tree") {
            line.tree = true;
        } else if (argument == L"--module") {
            if (i + 1 == arguments.size()) {
                error = L"--module needs a path";
                return false;
            }
            line.modulePath = arguments[++i];
        } else if (argument.rfind(L"--", 0) == 0) {
            error = L"unknown option " + argument;
            return false;
        } else if (line.command.empty()) {
            line.command = argument;
        } else {
            line.operands.push_back(argument);
        }
    }
    if (line.modulePath.empty()) {
        line.modulePath = DefaultModulePath();
    }
    return true;
}

int Fail(std::FILE* err, const std::wstring& message) {
    WriteText(err, L"ovhost: " + message + L"\n");
    return 1;
}

int UsageError(std::FILE* err, const std::wstring& message) {
    WriteText(err, L"ovhost: " + message + L" (ovhost --help lists the commands)\n");
    return 2;
}

int Open(const CommandLine& line, std::FILE* out, std::FILE* err) {
    if (line.operands.size() != 1) {
        return UsageError(err, L"open takes one PROJECT");
    }
    const std::wstring& projectPath = line.operands[0];
    HostSession session;
    std::wstring error;
    if (FAILED(session.LoadModule(line.modulePath, error)) || FAILED(session.OpenProject(projectPath, error))) {
        return Fail(err, error);
    }
    if (line.tree) {
        WriteText(out, FormatProjectTree(*session.Project(), session.Provider()));
    } else {
        WriteText(out, projectPath + L": opened\n");
    }
    return 0;
}

} // namespace

int RunOvhost(const std::vector<std::wstring>& arguments, std::FILE* out, std::FILE* err) {
    try {
        CommandLine line;
        std::wstring error;
        if (!Parse(arguments, line, error)) {
            return UsageError(err, error);
        }
        if (line.help) {
            WriteText(out, kUsage);
            return 0;
        }
        if (line.command.empty()) {
            return UsageError(err, L"no command");
        }
        if (line.command == L"open") {
            return Open(line, out, err);
        }
        return UsageError(err, L"unknown command " + line.command);
    } catch (const std::bad_alloc&) {
        return Fail(err, L"out of memory");
    }
}

/*
 * Carries out three commands on one target item: deploying it to a package folder, uploading a
 * folder into it, and comparing the two. Each command loads the framework library first, then
 * works through a HostDeployment built over the session's project and provider, and stops at the
 * first failing step. Results go to out, while a failure puts its message on err and becomes the
 * exit status 1. Nothing is kept between calls, as the framework, deployment and assembly are
 * locals of each command.
 */
#include "OvhostDeploy.h"

#include "HostDeployment.h"
#include "HostItemPath.h"
#include "HostResultText.h"
#include "HostSession.h"
#include "OvhostOutput.h"

namespace {

// Answers 1 so that a caller can report and leave in one return statement.
int Failure(std::FILE* err, const std::wstring& message) {
    WriteText(err, L"ovhost: " + message + L"\n");
    return 1;
}

// The message's non-empty lines joined with " / ", so that a difference takes one line.
std::wstring OneLine(const std::wstring& message) {
    std::wstring joined;
    size_t start = 0;
    // The bound includes size() because a message ending in a newline leaves start there; substr
    // then gives an empty line and the loop breaks. For example, "a\n\nb\n" gives "a / b", and an
    // empty message gives an empty string after one pass.
    while (start <= message.size()) {
        const size_t end = message.find(L'\n', start);
        const std::wstring line = message.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
        if (!line.empty()) {
            joined += (joined.empty() ? L"" : L" / ") + line;
        }
        if (end == std::wstring::npos) {
            break;
        }
        start = end + 1;
    }
    return joined;
}

// Takes ownership of the BSTR: the text is copied by its stored length, then freed, so the caller
// must not use or free it again. Null gives an empty string.
std::wstring TakeText(BSTR text) {
    std::wstring taken = text != nullptr ? std::wstring(text, ::SysStringLen(text)) : std::wstring();
    ::SysFreeString(text);
    return taken;
}

} // namespace

int DeployTarget(HostSession& session, HostProjectItem& target, const std::wstring& frameworkPath,
                 const std::wstring& folder, std::FILE* out, std::FILE* err) {
    const std::wstring targetPath = ItemPathOf(target);
    // Declared ahead of the assembly and the deployment, so it is destroyed after them and
    // outlives the assembly reference held here.
    HostDeploymentFramework framework;
    std::wstring error;
    if (FAILED(framework.Load(frameworkPath, error))) {
        return Failure(err, error);
    }
    HostDeployment deployment(*session.Project(), *session.Provider(), framework);
    HostComPtr<DeploymentAssembly> assembly;
    std::vector<HostDeployFinding> conflicts;
    const HRESULT built = deployment.Build(target, assembly, conflicts, error);
    if (FAILED(built)) {
        return Failure(err, targetPath + L": " + error);
    }
    // S_FALSE is a success code that FAILED lets through, so conflicts need their own test before
    // anything is written. With two conflicts, out gets two lines and err gets "2 conflict(s);
    // nothing was deployed".
    if (built == S_FALSE) {
        for (const HostDeployFinding& conflict : conflicts) {
            WriteText(out, conflict.itemPath + L": " + OneLine(conflict.message) + L"\n");
        }
        return Failure(err, targetPath + L": " + std::to_wstring(conflicts.size()) +
                                L" conflict(s); nothing was deployed");
    }
    BSTR reason = nullptr;
    const HRESULT written = assembly->WriteToFolder(folder.c_str(), &reason);
    // Taken before the result is tested, so the string is freed on both paths.
    const std::wstring writeError = TakeText(reason);
    if (FAILED(written)) {
        // Without a reason from the assembly, the folder and the text for the HRESULT stand in for
        // it.
        return Failure(err, writeError.empty() ? folder + L": " + HostResultText(written) : writeError);
    }
    ULONG count = 0;
    assembly->GetEntryCount(&count);
    for (ULONG i = 0; i < count; ++i) {
        HostComPtr<DeploymentPackageEntry> entry;
        if (FAILED(assembly->GetEntry(i, entry.Receive()))) {
            continue;
        }
        // Both start as null so that a getter that sets nothing yields empty text.
        BSTR file = nullptr;
        BSTR display = nullptr;
        entry->GetFileName(&file);
        entry->GetDisplayName(&display);
        WriteText(out, TakeText(file) + L"  " + TakeText(display) + L"\n");
    }
    WriteText(out, targetPath + L": " + std::to_wstring(count) + L" entries deployed to " + folder + L"\n");
    return 0;
}

int UploadTarget(HostSession& session, HostProjectItem& target, const std::wstring& frameworkPath,
                 const std::wstring& folder, const std::wstring& projectPath, std::FILE* out, std::FILE* err) {
    const std::wstring targetPath = ItemPathOf(target);
    HostDeploymentFramework framework;
    std::wstring error;
    if (FAILED(framework.Load(frameworkPath, error))) {
        return Failure(err, error);
    }
    HostComPtr<DeploymentAssembly> deployed;
    if (FAILED(framework.OpenFolder(folder, deployed, error))) {
        return Failure(err, folder + L": refused: " + error);
    }
    HostDeployment deployment(*session.Project(), *session.Provider(), framework);
    // Leaving here skips SaveProject, which is the only step in this function that is given the
    // project path.
    if (FAILED(deployment.Upload(target, *deployed.Get(), error))) {
        return Failure(err, targetPath + L": " + error + L"; " + projectPath + L" not saved");
    }
    if (FAILED(session.SaveProject(projectPath, error))) {
        return Failure(err, error);
    }
    ULONG count = 0;
    deployed->GetEntryCount(&count);
    WriteText(out, targetPath + L": " + std::to_wstring(count) + L" entries uploaded from " + folder + L"; " +
                       projectPath + L" saved\n");
    return 0;
}

int CompareTarget(HostSession& session, HostProjectItem& target, const std::wstring& frameworkPath,
                  const std::wstring& folder, const std::wstring& resolution, std::FILE* out, std::FILE* err) {
    const std::wstring targetPath = ItemPathOf(target);
    HostDeploymentFramework framework;
    std::wstring error;
    if (FAILED(framework.Load(frameworkPath, error))) {
        return Failure(err, error);
    }
    HostComPtr<DeploymentAssembly> deployed;
    if (FAILED(framework.OpenFolder(folder, deployed, error))) {
        return Failure(err, folder + L": refused: " + error);
    }
    HostDeployment deployment(*session.Project(), *session.Provider(), framework);
    std::vector<HostDeployFinding> differences;
    std::vector<HostDeployFinding> resolutions;
    if (FAILED(deployment.Compare(target, *deployed.Get(), resolution, differences, resolutions, error))) {
        return Failure(err, targetPath + L": " + error);
    }
    for (const HostDeployFinding& difference : differences) {
        WriteText(out, difference.itemPath + L": " + OneLine(difference.message) + L"\n");
    }
    for (const HostDeployFinding& applied : resolutions) {
        WriteText(out, applied.itemPath + L": resolved (" + applied.message + L")\n");
    }
    // Differences are a result and not a failure: three of them close with "3 difference(s) with"
    // and the folder, and the status is still 0. A calling script has to read the output to tell
    // the cases apart.
    WriteText(out, targetPath + L": " +
                       (differences.empty() ? std::wstring(L"no differences")
                                            : std::to_wstring(differences.size()) + L" difference(s)") +
                       L" with " + folder + L"\n");
    return 0;
}

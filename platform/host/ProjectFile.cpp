/*
 * Moves a project between the host's memory and its XML file. Loading reads and parses the whole
 * file first, then merges the top-level properties and adds the items under a guard that undoes
 * both unless it is told that the load is complete. Saving builds all the bytes before the file is
 * replaced. Failures found here return an HRESULT together with a line of text that starts with
 * the path.
 */
#include "ProjectFile.h"

#include "HostFile.h"
#include "HostGuard.h"
#include "HostProject.h"
#include "HostResultText.h"
#include "HostResults.h"
#include "HostUtf8.h"
#include "ProjectFileParser.h"
#include "ProjectFileWriter.h"

#include <utility>

namespace {

std::wstring SystemFailure(const std::wstring& path, const wchar_t* what, HRESULT result) {
    return path + L": " + what + L": " + HostResultText(result);
}

void AddItems(HostProjectItem& parent, const std::vector<ProjectFileItem>& items) {
    for (const ProjectFileItem& item : items) {
        // The item has to be in the tree before its own children can be added to it, so the
        // recursion goes parent first and takes siblings in file order.
        const HostComPtr<HostProjectItem> child = parent.AddChild(item.id, item.type, item.name, item.properties);
        AddItems(*child.Get(), item.children);
    }
}

// Puts the top item back as it was before the load, unless the load completes: the items
// added below it are removed again and its properties restored.
class LoadRollback {
public:
    LoadRollback(HostProjectItem& root, HostPropertyBag::Map previous) noexcept
        : root_(root), previous_(std::move(previous)) {}
    LoadRollback(const LoadRollback&) = delete;
    LoadRollback& operator=(const LoadRollback&) = delete;
    ~LoadRollback() {
        if (completed_) {
            return;
        }
        while (!root_.Children().empty()) {
            root_.RemoveChild(root_.Children().back().Get(), 0);
        }
        root_.Bag()->Assign(std::move(previous_));
    }

    void Complete() noexcept { completed_ = true; }

private:
    HostProjectItem& root_;
    HostPropertyBag::Map previous_;
    bool completed_ = false;
};

}  // namespace

HRESULT LoadProjectFile(HostProject& project, const std::wstring& path, std::wstring& error) noexcept try {
    error.clear();
    HostProjectItem* root = project.Root();
    if (root == nullptr || !root->Children().empty()) {
        error = path + L": the project is closed or has items already";
        return E_UNEXPECTED;
    }
    std::string bytes;
    const HRESULT read = ReadWholeFile(path, bytes);
    if (FAILED(read)) {
        error = SystemFailure(path, L"cannot be read", read);
        return read;
    }
    ProjectFileParse parse = ParseProjectFile(bytes);
    if (!parse.error.empty()) {
        error = path + L":" + std::to_wstring(parse.line) + L": " + WideFromUtf8(parse.error);
        return kHostInvalidProjectFile;
    }

    // Keys in the file replace the root's values and keys that the file does not name stay: {A=1,
    // B=2} with B=5 in the file becomes {A=1, B=5}.
    HostPropertyBag::Map merged = root->Bag()->Properties();
    // The guard gets its own copy of the properties before merged changes. It has to exist before
    // Assign, because a throw from there on is undone by its destructor.
    LoadRollback rollback(*root, merged);
    for (auto& [key, property] : parse.tree.properties) {
        merged.insert_or_assign(key, std::move(property));
    }
    root->Bag()->Assign(std::move(merged));
    AddItems(*root, parse.tree.items);
    rollback.Complete();
    return S_OK;
} HOST_CATCH_REPORT(path, error)

HRESULT SaveProjectFile(const HostProject& project, const std::wstring& path, std::wstring& error) noexcept try {
    error.clear();
    if (project.Root() == nullptr) {
        error = path + L": the project is closed";
        return E_UNEXPECTED;
    }
    std::string bytes;
    // Caught here so that a text the file cannot hold gets its own result code; at this point the
    // file on disk has not been touched.
    try {
        bytes = WriteProjectFile(project);
    } catch (const ProjectFileUnwritable& fault) {
        error = path + L": " + WideFromUtf8(fault.what());
        return kHostInvalidProjectFile;
    }
    const HRESULT written = ReplaceWholeFile(path, bytes);
    if (FAILED(written)) {
        error = SystemFailure(path, L"cannot be written", written);
    }
    return written;
} HOST_CATCH_REPORT(path, error)

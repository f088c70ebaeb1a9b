#include "ProfileCatalog.h"

#include "EsiReader.h"

#include <windows.h>

#include <unordered_map>

namespace qxecatddm {

namespace {

constexpr unsigned long long kCheckInterval = 1000;

} // namespace

ProfileCatalog& ProfileCatalog::Instance() {
    static ProfileCatalog catalog;
    return catalog;
}

std::shared_ptr<const CatalogSnapshot> ProfileCatalog::Current() {
    const std::lock_guard lock(mutex_);
    if (stale_ || !snapshot_ || GetTickCount64() - lastCheck_ >= kCheckInterval) {
        Refresh();
    }
    return snapshot_;
}

std::shared_ptr<const CatalogSnapshot> ProfileCatalog::Rescan() {
    const std::lock_guard lock(mutex_);
    Refresh();
    return snapshot_;
}

void ProfileCatalog::SetFolders(const wchar_t* sharedFolder, const wchar_t* moduleFolder) {
    std::wstring folders[2] = {sharedFolder != nullptr ? sharedFolder : L"",
                               moduleFolder != nullptr ? moduleFolder : L""};
    const std::lock_guard lock(mutex_);
    if (folders[0] != folders_[0] || folders[1] != folders_[1]) {
        folders_[0].swap(folders[0]);
        folders_[1].swap(folders[1]);
        stale_ = true;
    }
}

std::vector<std::wstring> ProfileCatalog::Folders() {
    const std::lock_guard lock(mutex_);
    return {folders_[0], folders_[1]};
}

void ProfileCatalog::Refresh() {
    std::vector<FolderFile> listed = ListDescriptionFiles(folders_[0]);
    std::vector<FolderFile> moduleFiles = ListDescriptionFiles(folders_[1]);
    listed.insert(listed.end(), moduleFiles.begin(), moduleFiles.end());
    lastCheck_ = GetTickCount64();

    bool unchanged = snapshot_ && listed.size() == files_.size();
    for (size_t i = 0; unchanged && i < listed.size(); ++i) {
        unchanged = listed[i].SameFile(files_[i].file);
    }
    stale_ = false;
    if (unchanged) {
        return;
    }

    // Files whose name, size and time are the same keep what was read from them.
    std::unordered_map<std::wstring, const IndexedFile*> known;
    for (const IndexedFile& indexed : files_) {
        known.emplace(indexed.file.path, &indexed);
    }
    std::vector<IndexedFile> files;
    files.reserve(listed.size());
    DescriptionFileReader reader;
    for (FolderFile& file : listed) {
        const auto found = known.find(file.path);
        if (found != known.end() && found->second->file.SameFile(file)) {
            files.push_back(*found->second);
            continue;
        }
        std::shared_ptr<const EsiDescription> description = reader.Read(file.path).description;
        files.push_back(IndexedFile{std::move(file), std::move(description)});
    }
    std::vector<std::shared_ptr<const EsiDescription>> descriptions;
    descriptions.reserve(files.size());
    for (const IndexedFile& indexed : files) {
        descriptions.push_back(indexed.description);
    }
    snapshot_ = std::make_shared<const CatalogSnapshot>(descriptions);
    files_ = std::move(files);
}

} // namespace qxecatddm

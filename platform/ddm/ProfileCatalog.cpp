/*
 * Holds the one catalog of the process and hands out immutable snapshots of it. Folders, index and
 * snapshot share one mutex, and Refresh relies on its caller holding it. A reader keeps its
 * snapshot for as long as it likes, since a refresh replaces the pointer and not the content.
 */
#include "ProfileCatalog.h"

#include <windows.h>


namespace qxecatddm {

namespace {

// In milliseconds, as GetTickCount64 counts: at most about one look at the folders per second,
// unless they were set again or a rescan is asked for.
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
    // Built before the lock is taken, so that copying the text doesn't hold up readers.
    std::wstring folders[2] = {sharedFolder != nullptr ? sharedFolder : L"",
                               moduleFolder != nullptr ? moduleFolder : L""};
    const std::lock_guard lock(mutex_);
    // The same folders set again are looked at again too: a caller says so after an import.
    folders_[0].swap(folders[0]);
    folders_[1].swap(folders[1]);
    stale_ = true;
}

std::vector<std::wstring> ProfileCatalog::Folders() {
    const std::lock_guard lock(mutex_);
    return {folders_[0], folders_[1]};
}

ProfileCatalog::Report ProfileCatalog::CurrentReport() {
    const std::lock_guard lock(mutex_);
    if (stale_ || !snapshot_ || GetTickCount64() - lastCheck_ >= kCheckInterval) {
        Refresh();
    }
    // Copied under the lock, because the next refresh rewrites the notes.
    return Report{index_.ReadCount(), index_.RefusedCount(), index_.Notes()};
}

void ProfileCatalog::Refresh() {
    std::vector<FolderFile> listed = ListDescriptionFiles(folders_[0]);
    std::vector<FolderFile> moduleFiles = ListDescriptionFiles(folders_[1]);
    listed.insert(listed.end(), moduleFiles.begin(), moduleFiles.end());
    lastCheck_ = GetTickCount64();
    stale_ = false;
    // When nothing changed, the old snapshot stays and callers get the same pointer again.
    if (index_.Update(std::move(listed)) || !snapshot_) {
        snapshot_ = std::make_shared<const CatalogSnapshot>(index_.Descriptions());
    }
}

} // namespace qxecatddm

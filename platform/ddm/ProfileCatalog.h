// The one catalog of the process: every manager instance answers from it. It indexes the
// *.xml files of the two profile folders at the first look-up and, at most once a second (or
// when asked), notices files added, removed or changed (name, size, time) and reads only those.
#pragma once

#include "CatalogSnapshot.h"
#include "FolderScan.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace qxecatddm {

class ProfileCatalog {
public:
    static ProfileCatalog& Instance();

    // The current snapshot, checking the folders first when a second has passed since the last
    // check or the folders were changed. Throws only std::bad_alloc.
    std::shared_ptr<const CatalogSnapshot> Current();
    // Checks the folders now. Throws only std::bad_alloc.
    std::shared_ptr<const CatalogSnapshot> Rescan();
    // Null texts are no folder. Throws only std::bad_alloc.
    void SetFolders(const wchar_t* sharedFolder, const wchar_t* moduleFolder);
    // The folders, shared first, for resolving file names. Throws only std::bad_alloc.
    std::vector<std::wstring> Folders();

private:
    struct IndexedFile {
        FolderFile file;
        std::shared_ptr<const EsiDescription> description; // null: not a description
    };

    ProfileCatalog() = default;
    // With mutex_ held.
    void Refresh();

    std::mutex mutex_;
    std::wstring folders_[2];
    bool stale_ = true;
    unsigned long long lastCheck_ = 0;
    std::vector<IndexedFile> files_;
    std::shared_ptr<const CatalogSnapshot> snapshot_;
};

} // namespace qxecatddm

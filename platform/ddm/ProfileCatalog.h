// The one catalog of the process: every manager instance answers from it. It indexes the
// *.xml files of the two profile folders at the first look-up and, at most once a second (or
// when asked), notices files added, removed or changed (name, size, time) and reads only those.
#pragma once

#include "CatalogSnapshot.h"
#include "FolderIndex.h"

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

    struct Report {
        uint32_t readCount = 0;
        uint32_t refusedCount = 0;
        std::vector<IndexNote> notes;
    };
    // What the index read and refused, checking the folders first as Current does. Throws only
    // std::bad_alloc.
    Report CurrentReport();

private:
    ProfileCatalog() = default;
    // With mutex_ held.
    void Refresh();

    std::mutex mutex_;
    std::wstring folders_[2];
    bool stale_ = true;
    unsigned long long lastCheck_ = 0;
    FolderIndex index_;
    std::shared_ptr<const CatalogSnapshot> snapshot_;
};

} // namespace qxecatddm

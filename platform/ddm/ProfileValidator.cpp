/*
 * Judges a description file or a whole folder before import and reports the outcome in the
 * caller's record. ValidateProfile turns the name into a path and reads it through a FolderIndex
 * of its own, so what it reads is not added to the catalog's index. The process-wide catalog
 * serves only to look up a bare name in its folders and to tell whether a device is already known.
 * The notes of the local index become the out text, on success as well as on refusal.
 */
#include "ProfileValidator.h"

#include "FolderIndex.h"
#include "FolderScan.h"
#include "ProfileCatalog.h"
#include "PropertyValue.h"
#include "Utf8Text.h"

#include <windows.h>

#include <cstdio>
#include <string>

namespace qxecatddm {

namespace {

// The colon counts too, so a drive-relative name such as "C:slave.xml" is taken as a path and not
// looked up in the profile folders.
bool HasFolderPart(std::wstring_view name) {
    return name.find_first_of(L"\\/:") != std::wstring_view::npos;
}

// INVALID_FILE_ATTRIBUTES has all bits set, so without the first comparison a missing path would
// pass as a folder.
bool IsFolder(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool IsFile(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::wstring ResolvedPath(std::wstring_view name) {
    std::wstring path(name);
    if (HasFolderPart(name)) {
        return path;
    }
    // The first folder that holds the file wins. A name found in none is returned as it came, and
    // Windows then resolves it against the current directory.
    for (const std::wstring& folder : ProfileCatalog::Instance().Folders()) {
        if (folder.empty()) {
            continue;
        }
        std::wstring candidate = JoinPath(folder, path);
        if (IsFile(candidate)) {
            return candidate;
        }
    }
    return path;
}

std::wstring FileName(const std::wstring& path) {
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

// "line n: reason", or the reason alone for the file as a whole.
std::wstring Where(const IndexNote& note) {
    std::wstring text = note.line != 0 ? L"line " + std::to_wstring(note.line) + L": " : std::wstring();
    return text + Utf8ToUtf16(note.reason);
}

// The notes after a summary, each "; " and its text; the field cuts what does not fit, and the
// catalog's report has them all.
std::wstring WithNotes(std::wstring text, const std::vector<IndexNote>& notes, bool namingFiles) {
    for (const IndexNote& note : notes) {
        text += L"; ";
        if (namingFiles) {
            text += FileName(note.file) + L" ";
        }
        text += Where(note);
    }
    return text;
}

std::wstring Summary(const EsiDescription& description) {
    wchar_t counts[96];
    const size_t devices = description.devices.size();
    const size_t modules = description.modules.size();
    // The longest result has 63 characters, with two ten-digit counts, so 96 are enough. The
    // vendor name has no such bound and is therefore joined outside the buffer.
    swprintf(counts, 96, L" (vendor id 0x%08X): %u device%ls, %u module%ls", static_cast<unsigned>(description.vendorId),
             static_cast<unsigned>(devices), devices == 1 ? L"" : L"s", static_cast<unsigned>(modules),
             modules == 1 ? L"" : L"s");
    return (description.vendorName.empty() ? std::wstring(L"Unnamed vendor") : description.vendorName) + counts;
}

} // namespace

void ValidateProfile(ProfileValidationRecord& record) {
    std::wstring_view name;
    // The NUL must stand within the first 512 characters, so the longest accepted name has 511.
    if (!ReadText(record.profileName, 512, name) || name.empty()) {
        record.status = kDDInvalidArgument;
        return;
    }
    const std::wstring path = ResolvedPath(name);
    FolderIndex index;
    if (IsFolder(path)) {
        index.Update(ListDescriptionFiles(path));
        const std::wstring counts = std::to_wstring(index.ReadCount()) +
                                    (index.ReadCount() == 1 ? L" file read, " : L" files read, ") +
                                    std::to_wstring(index.RefusedCount()) + L" refused";
        FillText(record.outText, WithNotes(counts, index.Notes(), true));
        record.flag = 0;
        record.status = kDDOk;
        return;
    }
    index.Update({StampOf(path)});
    // The named file's own description comes first; module files that it names follow.
    const std::shared_ptr<const EsiDescription> own =
        index.RefusedCount() == 0 && !index.Descriptions().empty() ? index.Descriptions().front() : nullptr;
    if (!own || (own->devices.empty() && own->modules.empty())) {
        // The first note is why: the refusal, or what kind of file it is; every such file has one.
        std::vector<IndexNote> notes = index.Notes();
        // Keeps notes.front() below valid, as calling it on an empty vector is undefined.
        if (notes.empty()) {
            notes.push_back(IndexNote{path, 0, IndexNoteKind::OtherFile, "the file gives no device and no module"});
        }
        const std::wstring why = Where(notes.front());
        // The first note already opens the text; left in the list, it would appear twice.
        notes.erase(notes.begin());
        FillText(record.outText, WithNotes(why, notes, false));
        record.status = kDDNotADescription;
        return;
    }
    const EsiDescription& description = *own;
    // One snapshot serves the whole loop, so every device is compared with the same state of the
    // catalog. A file with modules only leaves known false.
    const std::shared_ptr<const CatalogSnapshot> catalog = ProfileCatalog::Instance().Current();
    bool known = false;
    for (const EsiDevice& device : description.devices) {
        known = known || catalog->FindDevice(description.vendorId, device.productCode, device.revisionNumber) != nullptr;
    }
    FillText(record.outText, WithNotes(Summary(description), index.Notes(), false));
    record.flag = known ? 1 : 0;
    record.status = kDDOk;
}

} // namespace qxecatddm

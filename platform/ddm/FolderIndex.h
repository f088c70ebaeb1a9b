// The files of the profile folders as read, and the descriptions that the catalog is built from:
// each description with what it names in other files (dictionary files, module files, module
// classes) filled in. Keeps what was read from a file while its name, size and write time stay
// the same and the read succeeded; a file that failed is read again at the next update.
#pragma once

#include "EsiReader.h"
#include "FolderScan.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace qxecatddm {

enum class IndexNoteKind : uint32_t {
    RefusedFile = 1,  // the file gives nothing
    PassedOver = 2,   // an element of the file was passed over, or a file it names is missing or bad
    OtherFile = 3,    // a dictionary or diagnosis file: read for what names it, or not at all
    ReadAs = 4,       // how the file was read (an encoding it does not declare)
};

struct IndexNote {
    std::wstring file;
    unsigned long line = 0; // 0: the file as a whole
    IndexNoteKind kind = IndexNoteKind::RefusedFile;
    std::string reason; // UTF-8
};

class FolderIndex {
public:
    // Reads what is new, changed or failed before among the files, and what the descriptions
    // name; false when nothing changed since the last update (the results stay as they were).
    // Throws only std::bad_alloc.
    bool Update(std::vector<FolderFile> files);

    // The descriptions and module files in file order, followed by the module files that only
    // a reference names; what they name filled in.
    const std::vector<std::shared_ptr<const EsiDescription>>& Descriptions() const noexcept { return descriptions_; }
    const std::vector<IndexNote>& Notes() const noexcept { return notes_; }
    uint32_t ReadCount() const noexcept { return readCount_; }
    uint32_t RefusedCount() const noexcept { return refusedCount_; }

private:
    struct ReadFile {
        FolderFile file;
        EsiReadResult read;
    };

    // A description or module file of the catalog and where it lies (in files_ or referenced_).
    struct Named {
        const std::wstring* path;
        std::shared_ptr<const EsiDescription> description;
    };
    // Module idents by vendor and module class.
    using ClassIdents = std::map<std::wstring, std::vector<uint32_t>>;

    // The read of a file that a description names, from the listed files or read once.
    const ReadFile& Referenced(const std::wstring& path, DescriptionFileReader& reader);
    // Whether a named file changed, or one that failed reads now (tried again here).
    bool ReferencedFilesChanged(DescriptionFileReader& reader);
    // Builds the descriptions and notes from the files read; what it reads is marked used.
    void Link(DescriptionFileReader& reader);
    void Note(const std::wstring& file, unsigned long line, IndexNoteKind kind, std::string reason);
    void NoteWhatWasPassedOver(const ReadFile& file);
    // The listed files that give the catalog something, counting and noting every file.
    std::vector<Named> ListedDescriptions();
    // Appends the module files that InfoReference names and the folders do not hold.
    void TakeReferencedModuleFiles(std::vector<Named>& catalog, DescriptionFileReader& reader,
                                   std::unordered_set<std::wstring>& used);
    static ClassIdents IdentsOfClasses(const std::vector<Named>& catalog);
    // A copy of the description with its dictionary files' objects and its slots' module
    // classes filled in.
    std::shared_ptr<const EsiDescription> Linked(const Named& named, const ClassIdents& classes,
                                                 DescriptionFileReader& reader, std::unordered_set<std::wstring>& used);

    std::vector<ReadFile> files_;
    // The listed files by path in lower case.
    std::unordered_map<std::wstring, size_t> listed_;
    // Files named by descriptions but not listed, by path in lower case.
    std::unordered_map<std::wstring, ReadFile> referenced_;
    std::vector<std::shared_ptr<const EsiDescription>> descriptions_;
    std::vector<IndexNote> notes_;
    uint32_t readCount_ = 0;
    uint32_t refusedCount_ = 0;
    bool updated_ = false;
};

// The file's name, size and write time; size and time 0 when it cannot be looked at.
FolderFile StampOf(const std::wstring& path);

} // namespace qxecatddm

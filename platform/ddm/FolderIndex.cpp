/*
 * Turns a listing of files into linked descriptions and notes. Update reads what is new or changed
 * and keeps the other reads, then Link rebuilds the results from all of them: it gathers the
 * catalog, appends module files reached by reference, collects the module classes and fills in
 * what each description names. Files outside the listing are kept in referenced_ and dropped once
 * a link no longer names them. The reads themselves are never altered; linking works on copies.
 * The class takes no lock, so its owner must keep calls apart.
 */
#include "FolderIndex.h"

#include <windows.h>

#include <algorithm>
#include <map>
#include <unordered_set>
#include <utility>

namespace qxecatddm {

namespace {

// Makes the key under which paths are compared, so that two spellings differing in case meet in
// one entry.
std::wstring Lower(std::wstring text) {
    if (!text.empty()) {
        CharLowerBuffW(text.data(), static_cast<DWORD>(text.size()));
    }
    return text;
}

// A name that a description gives for another file: relative to the description's folder
// unless it is a full path.
std::wstring ResolvedName(const std::wstring& descriptionPath, const std::wstring& name) {
    const bool full = (name.size() > 1 && name[1] == L':') || (!name.empty() && (name[0] == L'\\' || name[0] == L'/'));
    if (full) {
        return name;
    }
    const size_t slash = descriptionPath.find_last_of(L"\\/");
    return slash == std::wstring::npos ? name : JoinPath(descriptionPath.substr(0, slash), name);
}

// Notes hold their reasons in UTF-8, as expat's texts are.
std::string Utf8(const std::wstring& text) {
    if (text.empty()) {
        return {};
    }
    // The first call only measures. The length is passed explicitly, so no terminator is counted
    // and the string gets exactly the bytes of the text.
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                         nullptr);
    std::string utf8(static_cast<size_t>(size > 0 ? size : 0), '\0');
    if (size > 0) {
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), size, nullptr,
                            nullptr);
    }
    return utf8;
}

// Tells whether Linked would have anything to fill in; if not, Link shares the description as read
// instead of copying it. InfoReference names don't count here, as they add catalog entries and
// leave the description itself unchanged.
bool NamesOtherFiles(const EsiDescription& description) {
    for (const EsiDevice& device : description.devices) {
        if (!device.dictionaryFile.empty()) {
            return true;
        }
        for (const EsiSlot& slot : device.slots.slots) {
            if (!slot.moduleClasses.empty()) {
                return true;
            }
        }
    }
    for (const EsiModule& module : description.modules) {
        if (!module.dictionaryFile.empty()) {
            return true;
        }
    }
    return false;
}

// The number consists of digits, so the first bar ends it and two vendors can't collide: vendor 1
// with class 2A gives 1|2A, vendor 12 with class A gives 12|A.
std::wstring ClassKey(uint32_t vendorId, const std::wstring& moduleClass) {
    return std::to_wstring(vendorId) + L'|' + moduleClass;
}

} // namespace

// A missing file or a directory keeps size and time 0, so a file that stays missing compares equal
// to its earlier stamp.
FolderFile StampOf(const std::wstring& path) {
    FolderFile file;
    file.path = path;
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data) &&
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        file.size = (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
        file.writeTime =
            (static_cast<uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
    }
    return file;
}

bool FolderIndex::Update(std::vector<FolderFile> listed) {
    DescriptionFileReader reader;
    // Without updated_, a first update with an empty listing would pass for an unchanged one and
    // Link would not run.
    bool sameListing = updated_ && listed.size() == files_.size();
    for (size_t i = 0; sameListing && i < listed.size(); ++i) {
        // Files are compared by position, so the same files in another order count as a new
        // listing; their reads are still reused below.
        sameListing = listed[i].SameFile(files_[i].file);
    }
    if (sameListing) {
        // A file that failed may have been locked or half copied: it is tried again. The catalog
        // is built again only when one of them, or a file that a description names, now reads.
        bool changed = false;
        for (ReadFile& file : files_) {
            if (!file.read.description) {
                file.read = reader.Read(file.file.path);
                changed = changed || file.read.description != nullptr;
            }
        }
        // The call stands first so that it runs even when changed is already set. A named file
        // whose stamp differs is only detected there; Link reads it anew through Referenced.
        if (!ReferencedFilesChanged(reader) && !changed) {
            return false;
        }
        Link(reader);
        return true;
    }
    // Points into files_, which therefore must stay untouched until the loop below has ended.
    std::unordered_map<std::wstring, const ReadFile*> known;
    for (const ReadFile& file : files_) {
        known.emplace(file.file.path, &file);
    }
    std::vector<ReadFile> files;
    files.reserve(listed.size());
    for (FolderFile& file : listed) {
        const auto found = known.find(file.path);
        // A failed read is never carried over, even when the stamp is the same, so such a file
        // gets another try.
        if (found != known.end() && found->second->file.SameFile(file) && found->second->read.description) {
            files.push_back(*found->second);
            continue;
        }
        EsiReadResult read = reader.Read(file.path);
        files.push_back(ReadFile{std::move(file), std::move(read)});
    }
    // Replaced only after the loop, as known is no longer needed. Link must follow, because
    // listed_ holds positions in the old vector.
    files_ = std::move(files);
    Link(reader);
    updated_ = true;
    return true;
}

bool FolderIndex::ReferencedFilesChanged(DescriptionFileReader& reader) {
    bool changed = false;
    for (auto& [key, file] : referenced_) {
        // A missing file that is still missing has equal stamps and so falls to the branch below,
        // where reading it is tried again.
        if (!StampOf(file.file.path).SameFile(file.file)) {
            changed = true;
        } else if (!file.read.description) {
            file.read = reader.Read(file.file.path);
            changed = changed || file.read.description != nullptr;
        }
    }
    return changed;
}

const FolderIndex::ReadFile& FolderIndex::Referenced(const std::wstring& path, DescriptionFileReader& reader) {
    const std::wstring key = Lower(path);
    // The listed read is returned even if it failed; Update has just tried that file.
    if (const auto listed = listed_.find(key); listed != listed_.end()) {
        return files_[listed->second];
    }
    // Taken before the read, so that a file written to in the meantime shows a different stamp at
    // the next update.
    FolderFile stamp = StampOf(path);
    const auto found = referenced_.find(key);
    // A failed read is not reused, so a bad file that several units name is tried again for each
    // of them.
    if (found != referenced_.end() && found->second.read.description && found->second.file.SameFile(stamp)) {
        return found->second;
    }
    EsiReadResult read = reader.Read(path);
    // References to elements of an unordered_map survive later insertions, so callers may keep the
    // returned read, and the path in it, while more files are added.
    ReadFile& file = referenced_[key];
    file = ReadFile{std::move(stamp), std::move(read)};
    return file;
}

void FolderIndex::Note(const std::wstring& file, unsigned long line, IndexNoteKind kind, std::string reason) {
    notes_.push_back(IndexNote{file, line, kind, std::move(reason)});
}

void FolderIndex::NoteWhatWasPassedOver(const ReadFile& file) {
    for (const EsiNote& note : file.read.notes) {
        Note(file.file.path, note.line, note.aboutEncoding ? IndexNoteKind::ReadAs : IndexNoteKind::PassedOver,
             note.reason);
    }
}

void FolderIndex::Link(DescriptionFileReader& reader) {
    notes_.clear();
    descriptions_.clear();
    listed_.clear();
    for (size_t i = 0; i < files_.size(); ++i) {
        // If two listed paths differ only in case or are the same, emplace keeps the first
        // position.
        listed_.emplace(Lower(files_[i].file.path), i);
    }
    std::unordered_set<std::wstring> used;
    std::vector<Named> catalog = ListedDescriptions();
    TakeReferencedModuleFiles(catalog, reader, used);
    // The classes are collected after the referenced module files have joined the catalog;
    // otherwise slots would miss modules that only a reference brings in.
    const ClassIdents classes = IdentsOfClasses(catalog);
    for (const Named& named : catalog) {
        descriptions_.push_back(NamesOtherFiles(*named.description) ? Linked(named, classes, reader, used)
                                                                    : named.description);
    }
    // Files that no description names any more are forgotten.
    for (auto file = referenced_.begin(); file != referenced_.end();) {
        // Must come after linking, when used is complete. Keys of files that failed are in used
        // too, so those files stay and are tried again at the next update.
        file = used.count(file->first) != 0 ? std::next(file) : referenced_.erase(file);
    }
}

std::vector<FolderIndex::Named> FolderIndex::ListedDescriptions() {
    readCount_ = 0;
    refusedCount_ = 0;
    std::vector<Named> catalog;
    for (const ReadFile& file : files_) {
        const EsiReadResult& read = file.read;
        if (!read.description) {
            ++refusedCount_;
            Note(file.file.path, read.line, IndexNoteKind::RefusedFile, read.error);
            continue;
        }
        ++readCount_;
        NoteWhatWasPassedOver(file);
        const EsiDescription& description = *read.description;
        // Dictionary and diagnosis files count as read but stay out of the catalog.
        if (description.kind == EsiFileKind::DictionaryFile) {
            Note(file.file.path, 0, IndexNoteKind::OtherFile,
                 "a dictionary file: its objects are read for the descriptions that name it");
        } else if (description.kind == EsiFileKind::DiagnosisFile) {
            Note(file.file.path, 0, IndexNoteKind::OtherFile, "a diagnosis file: nothing of it is in the catalog");
        } else {
            // One without devices and modules may still name the vendor's groups.
            if (description.devices.empty() && description.modules.empty()) {
                Note(file.file.path, 0, IndexNoteKind::OtherFile, "the description has no devices and no modules");
            }
            // The path is a pointer into files_, so the catalog is valid only while files_ is not
            // changed.
            catalog.push_back(Named{&file.file.path, read.description});
        }
    }
    return catalog;
}

void FolderIndex::TakeReferencedModuleFiles(std::vector<Named>& catalog, DescriptionFileReader& reader,
                                            std::unordered_set<std::wstring>& used) {
    // A module file may name more of them; each is taken once, and one the folders hold is
    // there already.
    std::unordered_set<std::wstring> taken;
    for (const Named& named : catalog) {
        taken.insert(Lower(*named.path));
    }
    // Runs by index and asks for the size each time, since the body appends to the catalog and the
    // references of appended files are to be followed too.
    for (size_t i = 0; i < catalog.size(); ++i) {
        // A copy, because push_back below may move the elements; it also keeps the description
        // alive whose list is being walked.
        const Named referrer = catalog[i];
        for (const std::wstring& name : referrer.description->infoReferences) {
            const std::wstring path = ResolvedName(*referrer.path, name);
            const std::wstring key = Lower(path);
            // Marked before anything is known about the file, so that a missing one stays in
            // referenced_ and its later appearance is noticed.
            used.insert(key);
            if (taken.count(key) != 0) {
                continue;
            }
            const ReadFile& file = Referenced(path, reader);
            const EsiReadResult& read = file.read;
            const std::string what = "InfoReference " + Utf8(name) + ": ";
            if (!read.description) {
                Note(*referrer.path, 0, IndexNoteKind::PassedOver, what + read.error);
            } else if (read.description->kind != EsiFileKind::ModuleFile || read.description->modules.empty()) {
                Note(*referrer.path, 0, IndexNoteKind::PassedOver, what + "the file is no module file with modules");
            } else {
                // Only an accepted file is entered. Two files naming the same bad one therefore
                // each get a note, and two module files naming each other don't loop.
                taken.insert(key);
                NoteWhatWasPassedOver(file);
                catalog.push_back(Named{&file.file.path, read.description});
            }
        }
    }
}

FolderIndex::ClassIdents FolderIndex::IdentsOfClasses(const std::vector<Named>& catalog) {
    ClassIdents classes;
    for (const Named& named : catalog) {
        for (const EsiModule& module : named.description->modules) {
            if (!module.moduleClass.empty()) {
                std::vector<uint32_t>& idents = classes[ClassKey(named.description->vendorId, module.moduleClass)];
                // Several modules may share an ident; it is listed once, in the order of the
                // catalog.
                if (std::find(idents.begin(), idents.end(), module.ident) == idents.end()) {
                    idents.push_back(module.ident);
                }
            }
        }
    }
    return classes;
}

std::shared_ptr<const EsiDescription> FolderIndex::Linked(const Named& named, const ClassIdents& classes,
                                                          DescriptionFileReader& reader,
                                                          std::unordered_set<std::wstring>& used) {
    // The original belongs to the stored read and is filled in again at the next link, so results
    // must not be written into it.
    auto linked = std::make_shared<EsiDescription>(*named.description);
    std::unordered_set<std::wstring> reported;
    const auto fillDictionary = [&](EsiUnit& unit) {
        // Objects given in the description itself take precedence; the dictionary file is then not
        // even looked up.
        if (unit.dictionaryFile.empty() || !unit.objects.empty()) {
            return;
        }
        const std::wstring path = ResolvedName(*named.path, unit.dictionaryFile);
        used.insert(Lower(path));
        const EsiReadResult& read = Referenced(path, reader).read;
        if (read.description && read.description->kind == EsiFileKind::DictionaryFile) {
            // A dictionary file is noted once per description for each name as written, however
            // many units name it, since insert reports true only the first time.
            unit.objects = read.description->dictionary;
        } else if (reported.insert(unit.dictionaryFile).second) {
            Note(*named.path, 0, IndexNoteKind::PassedOver,
                 "DictionaryFile " + Utf8(unit.dictionaryFile) + ": " +
                     (read.description ? std::string("the file is no dictionary file") : read.error));
        }
    };
    for (EsiDevice& device : linked->devices) {
        fillDictionary(device);
        for (EsiSlot& slot : device.slots.slots) {
            for (const std::wstring& moduleClass : slot.moduleClasses) {
                // The key holds this description's own vendor, so a class of the same name from
                // another vendor doesn't match.
                const auto found = classes.find(ClassKey(linked->vendorId, moduleClass));
                if (found == classes.end()) {
                    Note(*named.path, 0, IndexNoteKind::PassedOver,
                         "ModuleClass " + Utf8(moduleClass) + ": the vendor has no module of that class");
                    continue;
                }
                for (const uint32_t ident : found->second) {
                    // Idents the slot already lists keep their place: a slot with 5 and a class
                    // with 5 and 7 end up as 5, 7.
                    if (std::find(slot.moduleIdents.begin(), slot.moduleIdents.end(), ident) == slot.moduleIdents.end()) {
                        slot.moduleIdents.push_back(ident);
                    }
                }
            }
        }
    }
    for (EsiModule& module : linked->modules) {
        fillDictionary(module);
    }
    return linked;
}

} // namespace qxecatddm

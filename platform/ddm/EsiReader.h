// Reads a device description file (EtherCATInfo XML), a module file (EtherCATModule) or a
// dictionary file (EtherCATDict) into an EsiDescription, streaming: the document is never held
// as a tree. Encodings: UTF-8, UTF-16, ISO-8859-1, US-ASCII and the single-byte Windows code
// pages; a file that declares none and is not UTF-8 is read as windows-1252.
#pragma once

#include "EsiDescription.h"
#include "UniqueHandle.h"

#include <memory>
#include <string>
#include <vector>

namespace qxecatddm {

// Something the reader passed over, or how it read the file; the line is 1-based, 0 for the
// file as a whole.
struct EsiNote {
    unsigned long line = 0;
    std::string reason;
    bool aboutEncoding = false; // how the file was read, not something passed over
};

// Either a description (its kind says which kind of file), or why and where the file is not
// one. A file is refused when it is not well-formed, its root is none of the known ones, a
// description or module file has no vendor id, it declares an entity or refers to an external
// one, nests deeper than 256 elements or is larger than the size limit, or a number outside
// any group, device, module, PDO, entry, object, slot, init command or name does not fit. A
// number that does not fit inside one of those passes over the innermost of them, with a note.
struct EsiReadResult {
    std::shared_ptr<const EsiDescription> description;
    std::string error;
    unsigned long line = 0;
    std::vector<EsiNote> notes;
};

// The largest file the library reads.
inline constexpr unsigned long long kLargestDescriptionFile = 256ull * 1024 * 1024;

// Reads files one after another with one parser, so that expat's buffers are allocated once
// for all of them rather than once a file: an index of a few hundred files otherwise spends
// much of its time committing and releasing those buffers.
class DescriptionFileReader {
public:
    // Throws only std::bad_alloc.
    DescriptionFileReader();
    DescriptionFileReader(const DescriptionFileReader&) = delete;
    DescriptionFileReader& operator=(const DescriptionFileReader&) = delete;

    // Throws only std::bad_alloc; every fault of the file is in the result.
    EsiReadResult Read(const std::wstring& path);

private:
    UniqueParser parser_;
    bool used_ = false;
};

} // namespace qxecatddm

// Reads a device description file (EtherCATInfo XML in UTF-8, UTF-16 or ISO-8859-1) into an
// EsiDescription, streaming: the document is never held as a tree.
#pragma once

#include "EsiDescription.h"
#include "UniqueHandle.h"

#include <memory>
#include <string>

namespace qxecatddm {

// Either a description, or why and where (1-based line) the file is not one. A file without a
// vendor id, with another root element, with a number that does not fit its field, with a
// document type declaration, nested deeper than 256 elements or larger than the size limit is
// not a description.
struct EsiReadResult {
    std::shared_ptr<const EsiDescription> description;
    std::string error;
    unsigned long line = 0;
};

// The largest file the library reads.
inline constexpr unsigned long long kLargestDescriptionFile = 256ull * 1024 * 1024;

// Throws only std::bad_alloc; every fault of the file is in the result.
EsiReadResult ReadDescriptionFile(const std::wstring& path);

// Reads files one after another with one parser, so that expat's buffers are allocated once
// for all of them rather than once a file: an index of a few hundred files otherwise spends
// much of its time committing and releasing those buffers.
class DescriptionFileReader {
public:
    // Throws only std::bad_alloc.
    DescriptionFileReader();
    DescriptionFileReader(const DescriptionFileReader&) = delete;
    DescriptionFileReader& operator=(const DescriptionFileReader&) = delete;

    // As ReadDescriptionFile.
    EsiReadResult Read(const std::wstring& path);

private:
    UniqueParser parser_;
    bool used_ = false;
};

} // namespace qxecatddm

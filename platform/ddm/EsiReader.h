// Reads a device description file (EtherCATInfo XML in UTF-8, UTF-16 or ISO-8859-1) into an
// EsiDescription, streaming: the document is never held as a tree.
#pragma once

#include "EsiDescription.h"

#include <memory>
#include <string>
#include <string_view>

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
EsiReadResult ReadDescriptionText(std::string_view bytes);

} // namespace qxecatddm

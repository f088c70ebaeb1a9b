#pragma once

#include <string>
#include <vector>

namespace bench {

// The floor that any reader built on expat stands on: each document parsed by a parser of its
// own that has no handlers. Both answer false when a document cannot be read or does not parse.

// The bytes already in memory, each document in one final piece.
bool ParseBare(const std::vector<std::string>& documents);

// Read from the files in the same 4096-byte pieces as the resource tree's reader, so that
// opening and reading the files is counted as it is in a load.
bool ParseBareFiles(const std::vector<std::wstring>& files);

// The file's bytes; throws std::runtime_error when it cannot be read.
std::string ReadFileBytes(const std::wstring& path);

} // namespace bench

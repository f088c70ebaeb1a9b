/*
 * Reads a host archive's member list from a text file and answers whether a name is in it. Open
 * expects the signature on the first line and takes the non-empty lines after it as members;
 * HoldsMember then searches that list. Names are stored and looked up with backslashes and
 * compared without regard to case, so Sub/A.x finds sub\a.x.
 */
#include "HostArchive.h"

#include <windows.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace ovrt {

namespace {

std::string NormalizeMember(std::string_view name) {
    std::string normalized(name);
    std::replace(normalized.begin(), normalized.end(), '/', '\\');
    return normalized;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    return CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, a.data(), static_cast<int>(a.size()), b.data(),
                          static_cast<int>(b.size())) == CSTR_EQUAL;
}

} // namespace

HostError HostArchive::Open(const std::string& fileSystemPath) {
    const DWORD attributes = GetFileAttributesA(fileSystemPath.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return kHostFileNotFound;
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return kHostNotAnArchive;
    }
    std::ifstream file(fileSystemPath, std::ios::binary);
    if (!file) {
        return kHostFileNotFound;
    }
    std::vector<std::string> members;
    bool sawSignature = false;
    for (std::string line; std::getline(file, line);) {
        // Binary mode keeps the CR of a CRLF line end, which would make the signature comparison
        // fail.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (!sawSignature) {
            if (line != HOST_ARCHIVE_SIGNATURE) {
                return kHostNotAnArchive;
            }
            sawSignature = true;
        } else if (!line.empty()) {
            members.push_back(NormalizeMember(line));
        }
    }
    // A file of no bytes never enters the loop and ends up here.
    if (!sawSignature) {
        return kHostNotAnArchive;
    }
    // Replaced only on success, so a failed Open leaves the earlier list in place.
    members_ = std::move(members);
    return kHostNoError;
}

bool HostArchive::HoldsMember(std::string_view name) const {
    const std::string wanted = NormalizeMember(name);
    return std::any_of(members_.begin(), members_.end(),
                       [&](const std::string& member) { return EqualIgnoringCase(member, wanted); });
}

} // namespace ovrt

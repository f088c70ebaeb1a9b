/*
 * Answers whether a file is a member of a host archive, asked in two ways. FileInArchive gets the
 * archive's path and the member name separately, while FileInOVLibp gets one path and looks among
 * its leading names for a library that holds the rest. Both check the path with HostPathRegistry
 * before reading through it, ask a HostArchive opened for that call, and turn std::bad_alloc into
 * kHostMemoryFull so that it does not cross the C interface.
 */
#include "HostArchive.h"
#include "HostPathObject.h"

#include <windows.h>

#include <new>

namespace {

bool EndsWithLibraryExtension(const std::string& name) {
    constexpr std::string_view extension = ".ovlib";
    // The name must be longer than the extension, so "kit.ovlib" passes and a bare ".ovlib" does
    // not.
    return name.size() > extension.size() &&
           CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, name.data() + name.size() - extension.size(),
                          static_cast<int>(extension.size()), extension.data(),
                          static_cast<int>(extension.size())) == CSTR_EQUAL;
}

std::string JoinNames(const HostPathObject& path, std::size_t first) {
    std::string joined;
    for (std::size_t i = first; i < path.names.size(); ++i) {
        if (!joined.empty()) {
            joined += '\\';
        }
        joined += path.names[i];
    }
    return joined;
}

HostError FindInLibraryAncestor(const HostPathObject& path) {
    // The last name is left out, because a library must have something below it. For
    // C:\a\kit.ovlib\sub\b.x the loop opens C:\a\kit.ovlib at count 2 and looks for sub\b.x in it.
    for (std::size_t count = 1; count < path.names.size(); ++count) {
        if (!EndsWithLibraryExtension(path.names[count - 1])) {
            continue;
        }
        ovrt::HostArchive library;
        if (library.Open(path.FileSystemText(count)) != kHostNoError) {
            continue; // a folder, or a file that only carries the extension
        }
        // The outermost library that opens decides; a miss there does not lead to a search further
        // down.
        return library.HoldsMember(JoinNames(path, count)) ? kHostNoError : kHostNotInArchive;
    }
    return kHostFileNotFound;
}

} // namespace

extern "C" {

HostError HOST_RUNTIME_CALL FileInArchive(HostPath folder, const char* name, int32_t flags) {
    if (flags != 0 || name == nullptr || name[0] == '\0' ||
        !ovrt::HostPathRegistry::Instance().IsLive(folder)) {
        return kHostArgumentError;
    }
    if (!folder->NamesPlace() || folder->names.empty()) {
        return kHostPathKindError;
    }
    try {
        ovrt::HostArchive archive;
        if (const HostError opened = archive.Open(folder->FileSystemText()); opened != kHostNoError) {
            return opened;
        }
        return archive.HoldsMember(name) ? kHostNoError : kHostNotInArchive;
    } catch (const std::bad_alloc&) {
        return kHostMemoryFull;
    }
}

HostError HOST_RUNTIME_CALL FileInOVLibp(HostPath path) {
    if (!ovrt::HostPathRegistry::Instance().IsLive(path)) {
        return kHostArgumentError;
    }
    if (!path->NamesPlace()) {
        return kHostPathKindError;
    }
    try {
        return FindInLibraryAncestor(*path);
    } catch (const std::bad_alloc&) {
        return kHostMemoryFull;
    }
}

} // extern "C"

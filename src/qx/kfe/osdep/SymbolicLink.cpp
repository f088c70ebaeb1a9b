/*
 * Recognises symbolic links and reads the print name stored in them. ReadSymbolicLink checks that
 * the system supports links and that the path is one, opens the link itself, fetches its reparse
 * data and hands the bytes to GetSymbolicLinkPrintName. That parser touches no file and checks the
 * offset and length found in the data against the byte count before it copies.
 */
#include "qx/kfe/osdep/SymbolicLink.h"

#include "qx/kfe/Throw.h"
#include "qx/kfe/osdep/Path.h"
#include "qx/kfe/osdep/ScopedHandle.h"
#include "qx/kfe/osdep/WinError.h"

#include <cstring>
#include <vector>
#include <windows.h>
#include <winioctl.h>

namespace qx::kfe::osdep {

namespace {

// Offsets in the symbolic-link form of the reparse data.
constexpr std::uint32_t kPrintNameOffsetField = 12;
constexpr std::uint32_t kPrintNameLengthField = 14;
// The offset stored in the data counts from here, not from the start of the buffer.
constexpr std::uint32_t kPathBuffer = 20;
// Shorter data is refused before any field is read.
constexpr std::uint32_t kMinimumData = 24;
// MAXIMUM_REPARSE_DATA_BUFFER_SIZE and the header in front of it.
constexpr DWORD kReparseBufferBytes = 16 * 1024 + 8;

// Copying the bytes avoids an aligned 16-bit access through a byte pointer.
std::uint16_t ReadU16(const std::uint8_t* at) {
    std::uint16_t value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

bool SystemHasSymbolicLinks() {
    const HMODULE kernel = ::GetModuleHandleA("kernel32.dll");
    return kernel != nullptr && ::GetProcAddress(kernel, "CreateSymbolicLinkW") != nullptr;
}

} // namespace

bool IsSymbolicLink(const StringBase<wchar_t>& path) {
    if (!IsAbsolutePath(path)) {
        return false;
    }
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
        return false;
    }
    // The attributes only say that some reparse point is there; its tag comes from the find data,
    // where dwReserved0 holds it for such entries.
    WIN32_FIND_DATAW found{};
    const ScopedFindHandle search(::FindFirstFileW(path.c_str(), &found));
    return search.IsValid() && found.dwReserved0 == IO_REPARSE_TAG_SYMLINK;
}

StringBase<wchar_t> GetSymbolicLinkPrintName(const std::uint8_t* data, std::uint32_t bytes) {
    if (bytes < kMinimumData) {
        QX_THROW(WinError(ERROR_INVALID_REPARSE_DATA));
    }
    // Clearing the lowest bit rounds down to whole 16-bit units, so a length of 9 counts as 8.
    const std::uint32_t offset = ReadU16(data + kPrintNameOffsetField) & ~1u;
    const std::uint32_t length = ReadU16(data + kPrintNameLengthField) & ~1u;
    // The fields are 16-bit, so the sum cannot overflow.
    if (kPathBuffer + offset + length > bytes) {
        QX_THROW(WinError(ERROR_INVALID_REPARSE_DATA));
    }
    std::vector<wchar_t> name(length / sizeof(wchar_t));
    std::memcpy(name.data(), data + kPathBuffer + offset, length);
    return StringBase<wchar_t>(name.data(), static_cast<std::uint32_t>(name.size()));
}

StringBase<wchar_t> ReadSymbolicLink(const StringBase<wchar_t>& path) {
    if (!SystemHasSymbolicLinks()) {
        QX_THROW(exception::NotImplemented());
    }
    if (!IsSymbolicLink(path)) {
        QX_THROW(exception::InvalidArgument());
    }
    // FILE_FLAG_OPEN_REPARSE_POINT opens the link instead of its target, and
    // FILE_FLAG_BACKUP_SEMANTICS is required to open a link to a directory.
    const ScopedHandle link(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                          FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS,
                                          nullptr));
    if (!link.IsValid()) {
        // WinError() reads the thread's last error, so no other system call may come between the
        // failure and this line.
        QX_THROW(WinError());
    }
    std::vector<std::uint8_t> data(kReparseBufferBytes);
    DWORD returned = 0;
    if (!::DeviceIoControl(link.Get(), FSCTL_GET_REPARSE_POINT, nullptr, 0, data.data(), kReparseBufferBytes,
                           &returned, nullptr)) {
        QX_THROW(WinError());
    }
    return GetSymbolicLinkPrintName(data.data(), returned);
}

} // namespace qx::kfe::osdep

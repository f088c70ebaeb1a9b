/*
 * Turns a Win32 error code into an exception with the system's text and a mapped code of the
 * library. The default constructor fetches the last error and delegates to the one that looks the
 * text up; the constructor with a message skips that lookup. GetErrorCode maps the stored code
 * each time it is asked.
 */
#include "qx/kfe/osdep/WinError.h"

#include "qx/kfe/UniqueResource.h"

#include <windows.h>

#include <cstring>

namespace qx::kfe::osdep {

namespace {

using UniqueLocalMemory = UniqueResource<HLOCAL, &::LocalFree>;

} // namespace

// GetLastError is evaluated as the delegation's argument, before the base class is built or memory
// is allocated, either of which could change it.
WinError::WinError() : WinError(static_cast<std::uint32_t>(::GetLastError())) {}

WinError::WinError(std::uint32_t osErrorCode) : OSException(osErrorCode) {
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text and stores its address
    // through the pointer argument, hence the cast; the owner releases it with LocalFree.
    UniqueLocalMemory buffer;
    const DWORD flags =
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_FROM_SYSTEM;
    if (::FormatMessageA(flags, nullptr, osErrorCode, 0, reinterpret_cast<LPSTR>(buffer.Receive()), 0,
                         nullptr) == 0) {
        // The message set by the base class stays.
        return;
    }
    const char* text = static_cast<const char*>(buffer.Get());
    std::size_t length = std::strlen(text);
    // System texts end in a period and CR LF; the cut drops the unit before the first CR too.
    if (const char* cr = std::strchr(text, '\r')) {
        // In "Access is denied." plus CR LF the CR is at index 17, so 16 units remain and the
        // period goes. A text that starts with CR gives 0 rather than wrapping below zero.
        length = cr == text ? 0 : static_cast<std::size_t>(cr - text) - 1;
    }
    Message().Assign(text, static_cast<StringBase<char>::size_type>(length));
}

WinError::WinError(const StringBase<char>& message, std::uint32_t osErrorCode)
    : OSException(message, osErrorCode) {}

std::int32_t WinError::GetErrorCode() const noexcept {
    switch (GetOSErrorCode()) {
    case ERROR_SUCCESS:
        return 0;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
        return 7;
    case ERROR_TOO_MANY_OPEN_FILES:
        return 11;
    case ERROR_ACCESS_DENIED:
        return E_ACCESSDENIED;
    case ERROR_INVALID_HANDLE:
    case ERROR_INVALID_PARAMETER:
        return 1;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return 2;
    case ERROR_BAD_FORMAT:
        return 23;
    case ERROR_CURRENT_DIRECTORY:
    case ERROR_WRITE_PROTECT:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return 8;
    case ERROR_BAD_UNIT:
        return 37;
    case ERROR_CRC:
        return -508;
    case ERROR_HANDLE_EOF:
        return 4;
    case ERROR_HANDLE_DISK_FULL:
        return 9;
    case ERROR_FILE_EXISTS:
        return -98;
    default:
        return OSException::GetErrorCode();
    }
}

} // namespace qx::kfe::osdep

/*
 * Reads a file in one piece and replaces one by way of a neighbouring temporary file. Both
 * functions open through the same helper, keep the handle in an owner that closes it on every
 * return, and turn the system's last error into an HRESULT.
 */
#include "HostFile.h"

#include <memory>
#include <type_traits>

namespace {

struct HandleClose {
    void operator()(HANDLE handle) const noexcept { CloseHandle(handle); }
};
using UniqueFile = std::unique_ptr<std::remove_pointer_t<HANDLE>, HandleClose>;

// HRESULT_FROM_WIN32 of ERROR_SUCCESS would be S_OK, so a failure without a recorded error, such
// as a short write, becomes E_FAIL.
HRESULT LastError() noexcept {
    const DWORD error = GetLastError();
    return error != ERROR_SUCCESS ? HRESULT_FROM_WIN32(error) : E_FAIL;
}

HRESULT Open(const std::wstring& path, DWORD access, DWORD disposition, UniqueFile& file) noexcept {
    HANDLE handle = CreateFileW(path.c_str(), access, FILE_SHARE_READ, nullptr, disposition,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    // CreateFileW reports failure with INVALID_HANDLE_VALUE, which is not null; file would take it
    // for a handle to close.
    if (handle == INVALID_HANDLE_VALUE) {
        return LastError();
    }
    file.reset(handle);
    return S_OK;
}

}  // namespace

HRESULT ReadWholeFile(const std::wstring& path, std::string& bytes) {
    UniqueFile file;
    HRESULT result = Open(path, GENERIC_READ, OPEN_EXISTING, file);
    if (FAILED(result)) {
        return result;
    }
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.get(), &size)) {
        return LastError();
    }
    // The limit keeps the size within the DWORD that ReadFile takes: 2147483647 bytes still pass,
    // one more does not.
    if (size.QuadPart > 0x7FFFFFFF) {
        return HRESULT_FROM_WIN32(ERROR_FILE_TOO_LARGE);
    }
    std::string read(static_cast<size_t>(size.QuadPart), '\0');
    DWORD done = 0;
    if (!ReadFile(file.get(), read.data(), static_cast<DWORD>(read.size()), &done, nullptr)) {
        return LastError();
    }
    // The file can yield fewer bytes than its size promised; the zero filling behind them must go.
    read.resize(done);
    bytes = std::move(read);
    return S_OK;
}

HRESULT ReplaceWholeFile(const std::wstring& path, const std::string& bytes) {
    const std::wstring beside = path + L".saving";
    HRESULT result = S_OK;
    {
        // The inner block closes the handle before the move. It is opened without delete sharing,
        // so a rename while it is open would fail.
        UniqueFile file;
        result = Open(beside, GENERIC_WRITE, CREATE_ALWAYS, file);
        if (FAILED(result)) {
            return result;
        }
        DWORD done = 0;
        if (!WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr) ||
            done != bytes.size()) {
            result = LastError();
        }
    }
    if (SUCCEEDED(result) && !MoveFileExW(beside.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        result = LastError();
    }
    if (FAILED(result)) {
        DeleteFileW(beside.c_str());
    }
    return result;
}

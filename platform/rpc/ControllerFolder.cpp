/*
 * Turns a controller's address into the path of its description file and loads the bytes of such a
 * file. ControllerDescriptionPath checks the address, reads the folder setting afresh and joins
 * the two; ReadDescriptionFile then opens a path and reports one of three outcomes. Nothing is
 * cached between calls, so each one sees the environment and the disk as they are at that moment.
 */
#include "ControllerFolder.h"

#include <windows.h>

namespace qxecatrpc {

namespace {

// An open file; CreateFileW's failure value is INVALID_HANDLE_VALUE, not null.
class UniqueFileHandle {
public:
    explicit UniqueFileHandle(HANDLE handle) : handle_(handle) {}
    UniqueFileHandle(const UniqueFileHandle&) = delete;
    UniqueFileHandle& operator=(const UniqueFileHandle&) = delete;
    ~UniqueFileHandle() {
        if (IsOpen()) {
            CloseHandle(handle_);
        }
    }
    bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return handle_; }

private:
    HANDLE handle_;
};

// Descriptions are small; anything larger is not one and would not fit one parse call.
constexpr LONGLONG kLargestDescription = 16 * 1024 * 1024;

bool IsAlphanumeric(char character) {
    return (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z') ||
           (character >= '0' && character <= '9');
}

// The first character rules out "." and "..", and a separator is refused wherever it stands, so
// the joined path stays directly in the folder: "plc-1" passes, "a/b" does not.
bool CanNameFile(std::string_view address) {
    if (address.empty() || !IsAlphanumeric(address.front())) {
        return false;
    }
    for (const char character : address) {
        if (!IsAlphanumeric(character) && character != '.' && character != '-' && character != '_') {
            return false;
        }
    }
    return true;
}

std::optional<std::wstring> ControllerFolderSetting() {
    // Without a buffer the call returns the size needed, terminating null included, or 0 when the
    // variable is not set.
    const DWORD size = GetEnvironmentVariableW(kControllerFolderVariable, nullptr, 0);
    if (size == 0) {
        return std::nullopt;
    }
    std::wstring folder(size, L'\0');
    const DWORD length = GetEnvironmentVariableW(kControllerFolderVariable, folder.data(), size);
    // An empty value gives length 0 and counts as not set, which lets ControllerDescriptionPath
    // call back() on the folder. A length of size or more means the value grew between the two
    // calls, so the buffer does not hold it.
    if (length == 0 || length >= size) {
        return std::nullopt;
    }
    folder.resize(length);
    return folder;
}

} // namespace

std::optional<std::wstring> ControllerDescriptionPath(std::string_view address) {
    if (!CanNameFile(address)) {
        return std::nullopt;
    }
    std::optional<std::wstring> path = ControllerFolderSetting();
    if (!path) {
        return std::nullopt;
    }
    if (path->back() != L'\\' && path->back() != L'/') {
        path->push_back(L'\\');
    }
    path->append(address.begin(), address.end()); // the address is ASCII by now
    path->append(L".xml");
    return path;
}

DescriptionFileBytes ReadDescriptionFile(const std::wstring& path) {
    DescriptionFileBytes result;
    UniqueFileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER size{};
    if (!file.IsOpen() || !GetFileSizeEx(file.Get(), &size)) {
        return result;
    }
    // Checked before the allocation, and it also keeps the size within the DWORD that ReadFile
    // takes.
    if (size.QuadPart > kLargestDescription) {
        result.outcome = DescriptionFileBytes::Outcome::TooLarge;
        return result;
    }
    result.bytes.assign(static_cast<size_t>(size.QuadPart), '\0');
    DWORD read = 0;
    // An empty file skips the read and still ends as Read, with no bytes. A short read counts as a
    // failure, and the partial text is dropped.
    if (!result.bytes.empty() &&
        (!ReadFile(file.Get(), result.bytes.data(), static_cast<DWORD>(result.bytes.size()), &read, nullptr) ||
         read != result.bytes.size())) {
        result.bytes.clear();
        return result;
    }
    result.outcome = DescriptionFileBytes::Outcome::Read;
    return result;
}

} // namespace qxecatrpc

/*
 * Stores a list of entries as a folder holding one file of bytes per entry and a manifest, and
 * builds the entries again from it. The manifest is UTF-8 text: a header line, then one record per
 * entry with tab-separated, escaped fields. Writing puts the files down first and the manifest
 * last; reading starts from the manifest and loads the file that each record names. Both
 * directions share the name check and the field order, so a change to either side has to be made
 * to both.
 */
#include "PackageFolder.h"

#include <windows.h>
#include <objbase.h>

#include <fstream>
#include <iterator>
#include <sstream>

namespace {

// The reader compares the first line with this text exactly, so changing it makes existing folders
// unreadable.
constexpr char kManifestHeader[] = "qxdp-manifest 1";
// file, kind, byte count, item path, parent path, display name, checksum; related paths follow.
constexpr size_t kFixedFields = 7;

std::string ToUtf8(const std::wstring& text) {
    // The conversion call treats a length of zero as an error, so empty text is answered before
    // it.
    if (text.empty()) {
        return {};
    }
    // The first call only measures. As the length is given, no terminator is counted: a single
    // U+00E9 gives a size of 2.
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                           nullptr, nullptr);
    std::string out(static_cast<size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size, nullptr,
                          nullptr);
    return out;
}

// False for bytes that are not UTF-8.
bool FromUtf8(const std::string& text, std::wstring& out) {
    out.clear();
    if (text.empty()) {
        return true;
    }
    // With this flag a malformed sequence makes the call return 0 instead of putting in a
    // replacement character, and that is how bad bytes are noticed.
    const int size = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()),
                                           nullptr, 0);
    if (size <= 0) {
        return false;
    }
    out.resize(static_cast<size_t>(size));
    ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()), out.data(), size);
    return true;
}

// Fields are separated by tabs and records by line feeds, so both are escaped, and so is the
// escape character itself.
std::string Escape(const std::wstring& text) {
    std::string out;
    // Working on UTF-8 bytes is sound because all bytes of a multi-byte character are 0x80 or
    // above and cannot be mistaken for one of these four. A tab between a and b comes out as the
    // four characters a, backslash, t, b.
    for (char c : ToUtf8(text)) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
    return out;
}

bool Unescape(const std::string& field, std::wstring& out) {
    std::string raw;
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '\\') {
            raw += field[i];
            continue;
        }
        // Steps on to the character after the backslash. A backslash that ends the field is
        // refused, as is any letter that Escape does not produce.
        if (++i == field.size()) {
            return false;
        }
        switch (field[i]) {
        case '\\': raw += '\\'; break;
        case 't': raw += '\t'; break;
        case 'n': raw += '\n'; break;
        case 'r': raw += '\r'; break;
        default: return false;
        }
    }
    return FromUtf8(raw, out);
}

std::wstring GuidText(const GUID& guid) {
    // The braced GUID text has 38 characters and a terminator, so 40 is enough.
    wchar_t text[40] = {};
    ::StringFromGUID2(guid, text, 40);
    return text;
}

// A file name that stays inside the folder.
bool IsPlainFileName(const std::wstring& name) {
    // Separators would lead into another folder, and a colon could name a drive or a stream. The
    // manifest's own name is reserved, since the manifest is written after the entries and would
    // replace such a file.
    return !name.empty() && name != L"." && name != L".." && name.find_first_of(L"\\/:") == std::wstring::npos &&
           name != kManifestFileName;
}

std::wstring InFolder(const std::wstring& folder, const std::wstring& name) {
    // An empty folder leaves the bare name, which is then relative to the current directory. A
    // folder that already ends in a separator does not get a second one.
    if (folder.empty() || folder.back() == L'\\' || folder.back() == L'/') {
        return folder + name;
    }
    return folder + L"\\" + name;
}

std::wstring SystemText(DWORD code) {
    std::wstringstream text;
    // Shows the code in its HRESULT form: access denied, 5, becomes 0x80070005.
    text << L"0x" << std::hex << std::uppercase << HRESULT_FROM_WIN32(code);
    return text.str();
}

HRESULT WriteFileBytes(const std::wstring& path, const void* data, size_t size, std::wstring& error) {
    // CREATE_ALWAYS empties a file that already exists, so writing into a used folder replaces
    // files of the same name.
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        // The error code is fetched before the message is built, because later system calls may
        // overwrite it.
        const DWORD code = ::GetLastError();
        error = path + L": cannot be created (" + SystemText(code) + L")";
        return HRESULT_FROM_WIN32(code);
    }
    DWORD written = 0;
    const BOOL ok = ::WriteFile(file, data, static_cast<DWORD>(size), &written, nullptr);
    // Taken before CloseHandle for the same reason.
    const DWORD code = ok ? ERROR_SUCCESS : ::GetLastError();
    ::CloseHandle(file);
    if (!ok || written != size) {
        error = path + L": cannot be written (" + SystemText(code) + L")";
        // A short write can come without a system error. Converting ERROR_SUCCESS would give S_OK,
        // so E_FAIL stands in for it.
        return code == ERROR_SUCCESS ? E_FAIL : HRESULT_FROM_WIN32(code);
    }
    return S_OK;
}

HRESULT ReadFileBytes(const std::wstring& path, std::string& bytes, std::wstring& error) {
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD code = ::GetLastError();
        error = path + L": cannot be read (" + SystemText(code) + L")";
        return HRESULT_FROM_WIN32(code);
    }
    LARGE_INTEGER size{};
    ::GetFileSizeEx(file, &size);
    bytes.assign(static_cast<size_t>(size.QuadPart), '\0');
    DWORD read = 0;
    // An empty file counts as read without a call.
    const BOOL ok = bytes.empty() || ::ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    ::CloseHandle(file);
    if (!ok || (!bytes.empty() && read != bytes.size())) {
        error = path + L": cannot be read";
        return E_FAIL;
    }
    return S_OK;
}

std::vector<std::string> SplitFields(const std::string& line) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        const size_t tab = line.find('\t', start);
        // Empty fields are kept: a, tab, tab, b gives three fields. An empty line gives one empty
        // field, which ReadRecord then refuses as too few.
        fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) {
            return fields;
        }
        start = tab + 1;
    }
}

// One manifest record into a new entry (null and a reason when it is refused).
PackageEntry* ReadRecord(const std::wstring& folder, const std::string& line, std::wstring& error) {
    const std::vector<std::string> fields = SplitFields(line);
    if (fields.size() < kFixedFields) {
        error = L"manifest.txt: a record has " + std::to_wstring(fields.size()) + L" fields, at least 7 expected";
        return nullptr;
    }
    std::vector<std::wstring> texts(fields.size());
    for (size_t i = 0; i < fields.size(); ++i) {
        // Field 2 is the byte count, which is checked as plain digits further down. The other
        // fields, related paths included, are decoded before any of them is used.
        if (i != 2 && !Unescape(fields[i], texts[i])) {
            error = L"manifest.txt: a field is not escaped UTF-8 text";
            return nullptr;
        }
    }
    const std::wstring& fileName = texts[0];
    if (!IsPlainFileName(fileName)) {
        error = L"manifest.txt: \"" + fileName + L"\" is not a file name of the folder";
        return nullptr;
    }
    GUID kind{};
    std::wstring kindText;
    // The result needs no check here, as the same field already passed in the loop above.
    Unescape(fields[1], kindText);
    if (FAILED(::CLSIDFromString(kindText.c_str(), &kind))) {
        error = fileName + L": kind \"" + kindText + L"\" is not a GUID";
        return nullptr;
    }
    const std::string& countText = fields[2];
    // At most ten digits means at most 9999999999, which fits 64 bits. With this check std::stoull
    // cannot throw, which matters because the exported functions catch only std::bad_alloc.
    if (countText.empty() || countText.size() > 10 || countText.find_first_not_of("0123456789") != std::string::npos) {
        error = fileName + L": byte count is not a number";
        return nullptr;
    }
    const unsigned long long count = std::stoull(countText);
    std::string bytes;
    if (FAILED(ReadFileBytes(InFolder(folder, fileName), bytes, error))) {
        return nullptr;
    }
    // A file of 100 bytes whose record says 120 is refused, so a truncated file does not become an
    // entry.
    if (bytes.size() != count) {
        error = fileName + L": " + std::to_wstring(bytes.size()) + L" bytes, the manifest records " +
                std::to_wstring(count);
        return nullptr;
    }
    PackageEntry* entry = PackageEntry::Create();
    // Indexes 3 to 6 follow the order in which WritePackageFolder joins the fields. Everything
    // from index 7 on is a related path: nine fields give two, seven give none.
    entry->Assign(texts[3], texts[4], texts[5], texts[6], fileName, kind,
                  std::vector<BYTE>(bytes.begin(), bytes.end()),
                  std::vector<std::wstring>(texts.begin() + kFixedFields, texts.end()));
    return entry;
}

} // namespace

HRESULT WritePackageFolder(const std::wstring& folder, const std::vector<PackageEntry*>& entries,
                           std::wstring& error) {
    // A folder that already exists is fine. Only the last part of the path is created, so its
    // parent has to exist.
    if (!::CreateDirectoryW(folder.c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS) {
        const DWORD code = ::GetLastError();
        error = folder + L": folder cannot be created (" + SystemText(code) + L")";
        return HRESULT_FROM_WIN32(code);
    }
    // The manifest grows in memory and reaches the disk only after all entries are written. A
    // failure on the way returns early and leaves the files written so far in place.
    std::string manifest = std::string(kManifestHeader) + "\n";
    for (const PackageEntry* entry : entries) {
        // The same test that ReadRecord applies, so a name that could not be read back is refused
        // before its file is created.
        if (!IsPlainFileName(entry->FileName())) {
            error = L"\"" + entry->FileName() + L"\" (" + entry->ItemPath() + L"): not a file name of the folder";
            return E_INVALIDARG;
        }
        const std::vector<BYTE>& bytes = entry->Bytes();
        const HRESULT written = WriteFileBytes(InFolder(folder, entry->FileName()), bytes.data(), bytes.size(), error);
        if (FAILED(written)) {
            return written;
        }
        // The position of each field is its meaning to the reader, so a new field cannot be put
        // among these seven without changing ReadRecord and kFixedFields.
        manifest += Escape(entry->FileName()) + "\t" + Escape(GuidText(entry->Kind())) + "\t" +
                    std::to_string(bytes.size()) + "\t" + Escape(entry->ItemPath()) + "\t" +
                    Escape(entry->ParentPath()) + "\t" + Escape(entry->DisplayName()) + "\t" +
                    Escape(entry->Checksum());
        for (const std::wstring& related : entry->RelatedPaths()) {
            manifest += "\t" + Escape(related);
        }
        // The last record ends in a line feed too. std::getline does not report an empty line
        // after it, so the reader sees no extra record.
        manifest += "\n";
    }
    return WriteFileBytes(InFolder(folder, kManifestFileName), manifest.data(), manifest.size(), error);
}

HRESULT ReadPackageFolder(const std::wstring& folder, std::vector<PackageEntry*>& entries, std::wstring& error) {
    entries.clear();
    std::string manifest;
    const HRESULT read = ReadFileBytes(InFolder(folder, kManifestFileName), manifest, error);
    if (FAILED(read)) {
        return read;
    }
    std::istringstream lines(manifest);
    std::string line;
    // Lines are split at line feeds only, so a manifest saved with CR LF endings fails here on the
    // leftover CR.
    if (!std::getline(lines, line) || line != kManifestHeader) {
        error = InFolder(folder, kManifestFileName) + L": not a package manifest";
        return E_INVALIDARG;
    }
    // Entries collect here first, so that the caller's list stays empty unless the whole manifest
    // is read.
    std::vector<PackageEntry*> read_entries;
    while (std::getline(lines, line)) {
        PackageEntry* entry = ReadRecord(folder, line, error);
        if (entry == nullptr) {
            for (PackageEntry* made : read_entries) {
                // Each entry made so far holds just the reference from Create, so this one call
                // deletes it.
                made->Release();
            }
            // The code is the same for any refused record, even when its file could not be opened.
            // The details are in the error text.
            return E_INVALIDARG;
        }
        read_entries.push_back(entry);
    }
    // The references move to the caller, who has to release them or pass them on to Adopt. A
    // manifest with only its header succeeds with an empty list.
    entries = std::move(read_entries);
    return S_OK;
}

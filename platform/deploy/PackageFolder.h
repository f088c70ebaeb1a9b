#pragma once

#include "PackageEntry.h"

#include <string>
#include <vector>

// A package folder: every entry's document bytes in a file of the entry's file name, exactly as
// the entry holds them, and "manifest.txt" with the entries' other fields (README.md gives the
// layout).

inline constexpr wchar_t kManifestFileName[] = L"manifest.txt";

// Writes the entries into the folder, which is created when missing. S_OK; on failure the
// system's code (or E_INVALIDARG for a file name that is not a plain name) and one line in
// error naming the file. Throws std::bad_alloc.
HRESULT WritePackageFolder(const std::wstring& folder, const std::vector<PackageEntry*>& entries,
                           std::wstring& error);

// Reads a package folder into new entries (each with one reference, for the caller). A missing
// or unreadable manifest gives the system's code; a manifest that is not one, or a record that
// is malformed, names a file that is not a plain name or cannot be read, or records another
// byte count than its file has, gives E_INVALIDARG. Either way error holds one line and no
// entries are handed out. Throws std::bad_alloc.
HRESULT ReadPackageFolder(const std::wstring& folder, std::vector<PackageEntry*>& entries, std::wstring& error);

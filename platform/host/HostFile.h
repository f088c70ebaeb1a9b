#pragma once

#include <windows.h>

#include <string>

// A whole file's bytes in and out, for the stand-in host's own files.

// S_OK with the file's bytes, or the system's failure as a result code. Throws std::bad_alloc.
HRESULT ReadWholeFile(const std::wstring& path, std::string& bytes);
// Writes the bytes beside the file first and then puts them in its place, so that a failed
// write leaves the file as it was. S_OK, or the system's failure as a result code.
HRESULT ReplaceWholeFile(const std::wstring& path, const std::string& bytes);

#pragma once

#include "qx/kfe/IniList.h"
#include "qx/kfe/IniSection.h"

#include <cstdint>
#include <cstdio>

// A reader of INI files: the whole file in memory as sections of keys with text values. It
// answers integer result codes and throws nothing:
//
//      0  success
//     -3  the file begins with a UTF-16 or UTF-32 byte-order mark
//    -12  memory exhausted
//    -22  no object or path given, or the file does not exist
//  -5001  the file exists but cannot be opened
//  -5002  the file cannot be read
//  -5022  a value is not an unsigned decimal number
//
// A failed seek to the start of the data answers the C library's own (negative) result.
namespace qx::kfe {

struct IniFile {
    // IniSection pointers in file order.
    IniList* sections;
    // The section that the last successful look-up found, or null.
    IniSection* cache;
};

// Any flags other than 0, or exhausted memory, give null.
IniFile* IniCreate(std::uint32_t flags) noexcept;
// Null is accepted.
void IniDestroy(IniFile* ini) noexcept;

// Opens the path (relative to the current directory) with fopen "rb" and loads it. What was
// loaded before is replaced once the byte-order mark has been accepted. After -5002 or -12 the
// sections and keys read so far stay, with their continuation keys not joined.
int IniLoadFile(IniFile* ini, const char* path) noexcept;
// The same for a file that the caller opened for binary reading, positioned at its start.
int IniLoadStream(IniFile* ini, std::FILE* file) noexcept;
// Replaces the object's sections by those of the lines from the file's current position.
int IniParse(IniFile* ini, std::FILE* file) noexcept;

// 1 with *out set when the key holds an unsigned decimal number (at most 4294967295, one "+"
// allowed, white space around it); 0 when there is no such section or key, or the value is
// empty or white space; -5022 for anything else, a "-" included. Null arguments answer 0.
int IniGetUInt(IniFile* ini, const char* section, const char* key, std::uint32_t* out) noexcept;

// The same classification of a value text; *out is set only for 1.
int IniParseUnsigned(const char* text, std::uint32_t* out) noexcept;

} // namespace qx::kfe

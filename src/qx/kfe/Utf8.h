#pragma once

#include <cstdint>
#include <memory>

// UTF-8 as the module writes and reads it. Every 16-bit unit is encoded on its own in one to
// three bytes, so a surrogate pair becomes two three-byte sequences; the decoder accepts exactly
// the one- to three-byte forms that are not over-long (surrogate units included, so that
// everything the encoder writes decodes back unchanged) and refuses four-byte and longer forms.
namespace qx::kfe {

// Bytes that the UTF-8 form of [begin, end) needs, summed unit by unit while the sum stays
// within maximum.
std::uint32_t Utf8Length(const wchar_t* begin, const wchar_t* end, std::uint32_t maximum = 0xFFFFFFFF);

// Encodes [begin, end) into [out, outEnd) and answers the end of what was written. A null out or
// one after outEnd throws exception::InvalidArgument; units that do not all fit throw
// exception::BufferOverflow.
char* WideToUtf8Into(const wchar_t* begin, const wchar_t* end, char* out, char* outEnd);

// 16-bit units that [begin, end) decodes to. A refused or cut-off sequence throws
// exception::InvalidSequence.
std::uint32_t Utf8ToWideLength(const char* begin, const char* end);

// Decodes [begin, end) into [out, outEnd) and answers the end of what was written. A null out or
// one after outEnd throws exception::InvalidArgument; a refused or cut-off sequence throws
// exception::InvalidSequence; bytes left over when the output is full throw
// exception::BufferOverflow.
wchar_t* Utf8ToWideInto(const char* begin, const char* end, wchar_t* out, wchar_t* outEnd);

// A new NUL-terminated UTF-8 text; null gives the empty text.
std::unique_ptr<char[]> WideToUtf8(const wchar_t* text);
std::unique_ptr<char[]> WideToUtf8(const wchar_t* begin, const wchar_t* end);

// A new NUL-terminated 16-bit text decoded from exactly `length` bytes (a NUL among them is
// decoded like any other byte); null gives the empty text.
std::unique_ptr<wchar_t[]> Utf8ToWide(const char* text, std::uint32_t length);

} // namespace qx::kfe

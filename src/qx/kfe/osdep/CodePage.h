#pragma once

#include <cstdint>

namespace qx::kfe {

// The Windows code page of a name, compared exactly: "" (and null) is the ANSI code page (0),
// "US-ASCII" 20127, "cp932" 932. Any other name throws exception::InvalidLocale.
std::uint32_t GetCodePageID(const char* codePageName);

} // namespace qx::kfe

// Conversion between 8-bit text in a named code page and UTF-16. Units that do not convert
// become the system's substitutes; nothing is refused. The name is looked up before anything
// else, so an unknown one throws exception::InvalidLocale even for an empty range, which
// otherwise gives 0 and writes nothing. A system call that fails throws WinError with the
// system's code.
namespace qx::kfe::osdep {

// 16-bit units that [begin, end) converts to.
std::uint32_t AnsiToWide(const char* begin, const char* end, const char* codePageName);
// Converts into [out, outEnd) and sets outEnd to the end of what was written; room for fewer
// units than the length form measured throws WinError (ERROR_INSUFFICIENT_BUFFER).
void AnsiToWide(const char* begin, const char* end, const char* codePageName, wchar_t* out, wchar_t*& outEnd);

// Bytes that [begin, end) converts to.
std::uint32_t WideToAnsi(const wchar_t* begin, const wchar_t* end, const char* codePageName);
void WideToAnsi(const wchar_t* begin, const wchar_t* end, const char* codePageName, char* out, char*& outEnd);

} // namespace qx::kfe::osdep

// Single-byte Windows code pages for expat, which knows only UTF-8, UTF-16, ISO-8859-1 and
// US-ASCII itself: files that declare "windows-1252" (or another single-byte code page) are
// read through the system's code-page tables.
#pragma once

#include <expat.h>

namespace qxecatddm {

// The encoding that a file without a declaration is read with when its bytes are not UTF-8:
// it holds ISO-8859-1's printable characters and the ones that Windows editors add.
inline constexpr char kUndeclaredFallbackEncoding[] = "windows-1252";

// Expat's unknown-encoding handler: fills the byte map for "windows-N", "cpN", "ibmN" and
// "iso-8859-N" (any case) when the system has that code page and it is single-byte; answers
// XML_STATUS_ERROR for anything else, which expat reports as an unknown encoding.
int XMLCALL MapSingleByteCodePage(void* data, const XML_Char* name, XML_Encoding* info);

} // namespace qxecatddm

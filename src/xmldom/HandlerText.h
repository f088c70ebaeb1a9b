#pragma once

#include "qx/kfe/StringBase.h"

#include <cstddef>

namespace qx::px::xml {

// The 16-bit form of a text that expat hands to a handler as `length` bytes of UTF-8. One- to
// three-byte sequences are decoded by qx::kfe::Utf8ToWide; a four-byte sequence (a character
// outside the BMP, as expat reports a surrogate pair of UTF-16 input or a character reference)
// becomes its surrogate pair, which the writer gives back unchanged. The text ends at a NUL, as
// the nodes keep it.
//
// Throws exception::InvalidSequence for bytes that are not UTF-8, std::bad_alloc.
qx::kfe::StringBase<wchar_t> DecodeHandlerText(const char* bytes, std::size_t length);
// The same text appended to out, in out's own buffer where it has room. Throws as
// DecodeHandlerText; out is then as it was.
void AppendHandlerText(qx::kfe::StringBase<wchar_t>& out, const char* bytes, std::size_t length);

} // namespace qx::px::xml

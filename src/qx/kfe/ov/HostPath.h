#pragma once

#include "qx/kfe/StringBase.h"
#include "qx/kfe/UniqueResource.h"

#include <ovrt/HostRuntime.h>

#include <cstdint>

// Texts turned into the host run-time engine's path type. Every conversion the engine refuses
// throws OVErrorException with the engine's result; the conversions of the text throw as the
// string conversions do.
namespace qx::kfe::ov {

// Mode 1 reads the text as a file-system path ("FFileSystemCStrToPath", which needs the NUL
// after the text); any other mode hands text and length to "FTextToPath".
void TextToHostPath(const char* text, std::int32_t length, HostPath* out, int mode);
void TextToHostPath(const StringBase<char>& text, HostPath* out, int mode);

// Encoding 1 hands the text on as UTF-8; any other encoding converts it to the ANSI code page.
void ToHostPath(const StringBase<wchar_t>& text, int encoding, HostPath* out, int mode);
void ToHostPath(const StringBase<wchar_t>& text, HostPath* out, int mode);

// The UTF-8 bytes as they are for encoding 1, else converted to the ANSI code page.
void Utf8TextToHostPath(const StringBase<char>& text, int encoding, HostPath* out, int mode);

// UTF-8 bytes re-encoded in the ANSI code page.
StringBase<char> Utf8ToAnsi(const StringBase<char>& text);

// "FDestroyPath": destroys *path and sets it to null; the engine's result.
std::int32_t DestroyHostPath(HostPath* path) noexcept;

namespace detail {
inline void ReleaseHostPath(HostPath path) noexcept {
    DestroyHostPath(&path);
}
} // namespace detail

// Sole owner of one engine path.
using ScopedHostPath = UniqueResource<HostPath, &detail::ReleaseHostPath>;

} // namespace qx::kfe::ov

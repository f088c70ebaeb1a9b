/*
 * Converts text in several encodings to a host path. The wide and UTF-8 overloads first produce
 * narrow text and end in the TextToHostPath that takes a pointer and length, which makes the host
 * call and passes its result to ThrowIfOVError.
 */
#include "qx/kfe/ov/HostPath.h"

#include "qx/kfe/ov/OVErrorException.h"

namespace qx::kfe::ov {

void TextToHostPath(const char* text, std::int32_t length, HostPath* out, int mode) {
    // In mode 1 length is not used, so the text must end in a NUL and is cut at the first one.
    const std::int32_t result = mode == 1 ? FFileSystemCStrToPath(text, out) : FTextToPath(text, length, out);
    ThrowIfOVError(result, __FILE__, __LINE__);
}

void TextToHostPath(const StringBase<char>& text, HostPath* out, int mode) {
    TextToHostPath(text.c_str(), static_cast<std::int32_t>(text.Length()), out, mode);
}

void ToHostPath(const StringBase<wchar_t>& text, int encoding, HostPath* out, int mode) {
    if (encoding == 1) {
        // The text is already UTF-8 here, and encoding 1 makes the callee pass its bytes on
        // unconverted.
        Utf8TextToHostPath(StringBase<char>(Utf8Tag{}, text), 1, out, mode);
    } else {
        TextToHostPath(StringBase<char>(text), out, mode);
    }
}

void ToHostPath(const StringBase<wchar_t>& text, HostPath* out, int mode) {
    ToHostPath(text, 0, out, mode);
}

void Utf8TextToHostPath(const StringBase<char>& text, int encoding, HostPath* out, int mode) {
    if (encoding == 1) {
        TextToHostPath(text, out, mode);
    } else {
        TextToHostPath(Utf8ToAnsi(text), out, mode);
    }
}

StringBase<char> Utf8ToAnsi(const StringBase<char>& text) {
    // The conversion goes through 16-bit text, and characters that the ANSI code page lacks do not
    // survive it.
    return StringBase<char>(StringBase<wchar_t>(Utf8Tag{}, text));
}

// Hands the host's result back instead of throwing, so cleanup code can call it.
std::int32_t DestroyHostPath(HostPath* path) noexcept {
    return FDestroyPath(path);
}

} // namespace qx::kfe::ov

/*
 * Turns UTF-8 bytes into 16-bit text by two paths. Pure ASCII input is widened byte by byte into
 * space reserved beforehand; other input is cut into runs around its four-byte sequences. The runs
 * go through Utf8ToWide, while a four-byte sequence is turned into two surrogate units here.
 * Appending widens ASCII directly in the target's buffer, and otherwise decodes into a separate
 * string first.
 */
#include "xmldom/HandlerText.h"

#include "qx/kfe/Utf8.h"

#include <cstdint>

namespace qx::px::xml {

namespace {

bool IsContinuation(unsigned char byte) noexcept {
    return (byte & 0xC0) == 0x80;
}

// A four-byte sequence of a code point from U+10000 to U+10FFFF at `at`: F0 followed by 90 to BF,
// F1 to F3 followed by 80 to BF, or F4 followed by 80 to 8F, then two continuation bytes.
bool DecodeFourBytes(const unsigned char* at, const unsigned char* end, std::uint32_t& codePoint) noexcept {
    // The length is tested first, so at[1] to at[3] are read only when four bytes remain.
    if (end - at < 4 || !IsContinuation(at[1]) || !IsContinuation(at[2]) || !IsContinuation(at[3])) {
        return false;
    }
    const unsigned char lead = at[0];
    // Without the limits on the second byte, F0 8F BF BF would pass as U+FFFF and F4 90 80 80 as
    // U+110000, and neither fits a surrogate pair.
    if (lead < 0xF0 || lead > 0xF4 || (lead == 0xF0 && at[1] < 0x90) || (lead == 0xF4 && at[1] > 0x8F)) {
        return false;
    }
    // For example F0 9F 98 80 gives 0x1F000 + 0x600 = U+1F600.
    codePoint = (static_cast<std::uint32_t>(lead & 0x07) << 18) |
                (static_cast<std::uint32_t>(at[1] & 0x3F) << 12) |
                (static_cast<std::uint32_t>(at[2] & 0x3F) << 6) | static_cast<std::uint32_t>(at[3] & 0x3F);
    return true;
}

void AppendDecoded(qx::kfe::StringBase<wchar_t>& text, const unsigned char* first,
                   const unsigned char* last) {
    if (first == last) {
        return;
    }
    const auto units =
        qx::kfe::Utf8ToWide(reinterpret_cast<const char*>(first), static_cast<std::uint32_t>(last - first));
    text += units.get();
}

bool IsAscii(const char* bytes, std::size_t length) noexcept {
    for (std::size_t at = 0; at < length; ++at) {
        if (static_cast<unsigned char>(bytes[at]) >= 0x80) {
            return false;
        }
    }
    return true;
}

void WidenAscii(const char* bytes, std::size_t length, qx::kfe::StringBase<wchar_t>& text,
                std::uint32_t from) noexcept {
    for (std::size_t at = 0; at < length; ++at) {
        *text.At(from + static_cast<std::uint32_t>(at)) = static_cast<wchar_t>(bytes[at]);
    }
}

} // namespace

void AppendHandlerText(qx::kfe::StringBase<wchar_t>& out, const char* bytes, std::size_t length) {
    if (IsAscii(bytes, length)) {
        // Taken before the string grows: the old length is the index of the first widened unit.
        const std::uint32_t from = out.Length();
        out.Append(static_cast<std::uint32_t>(length), L'\0');
        WidenAscii(bytes, length, out, from);
        return;
    }
    // Decoding ends before out is touched, so an exception from it leaves out unchanged.
    out.Append(DecodeHandlerText(bytes, length));
}

qx::kfe::StringBase<wchar_t> DecodeHandlerText(const char* bytes, std::size_t length) {
    // Most names and values are ASCII: widened in place, in the one block the string needs.
    if (IsAscii(bytes, length)) {
        qx::kfe::StringBase<wchar_t> text(static_cast<std::uint32_t>(length), L'\0');
        WidenAscii(bytes, length, text, 0);
        return text;
    }
    qx::kfe::StringBase<wchar_t> text;
    const auto* at = reinterpret_cast<const unsigned char*>(bytes);
    const auto* end = at + length;
    const auto* run = at;
    while (at != end) {
        std::uint32_t codePoint = 0;
        // A refused sequence stays in the run, so Utf8ToWide decides about it.
        if (*at < 0xF0 || !DecodeFourBytes(at, end, codePoint)) {
            ++at;
            continue;
        }
        AppendDecoded(text, run, at);
        // U+1F600 leaves 0xF600, whose upper ten bits 0x3D give D83D and lower ten bits 0x200 give
        // DE00.
        codePoint -= 0x10000;
        text.Append(1, static_cast<wchar_t>(0xD800 + (codePoint >> 10)));
        text.Append(1, static_cast<wchar_t>(0xDC00 + (codePoint & 0x3FF)));
        at += 4;
        run = at;
    }
    AppendDecoded(text, run, end);
    return text;
}

} // namespace qx::px::xml

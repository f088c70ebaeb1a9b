/*
 * Decodes UTF-8 by hand into UTF-16 units, copying ASCII runs whole and taking other characters
 * one sequence at a time.
 */
#include "Utf8Text.h"

namespace qxecatddm {

void AppendUtf8AsUtf16(std::wstring& out, std::string_view utf8) {
    size_t i = 0;
    while (i < utf8.size()) {
        // Description texts are mostly ASCII: such runs widen in one go.
        size_t ascii = i;
        while (ascii < utf8.size() && static_cast<unsigned char>(utf8[ascii]) < 0x80) {
            ++ascii;
        }
        out.append(utf8.begin() + i, utf8.begin() + ascii);
        i = ascii;
        if (i == utf8.size()) {
            break;
        }
        const auto lead = static_cast<unsigned char>(utf8[i]);
        size_t length = 1;
        uint32_t code = lead;
        if (lead >= 0xF0) {
            length = 4;
            code = lead & 0x07u;
        } else if (lead >= 0xE0) {
            length = 3;
            code = lead & 0x0Fu;
        } else if (lead >= 0xC0) {
            length = 2;
            code = lead & 0x1Fu;
        }
        // A sequence cut off by the end of the text is dropped, and what was converted before it
        // stays in out.
        if (i + length > utf8.size()) {
            break;
        }
        for (size_t k = 1; k < length; ++k) {
            // Each following byte adds six bits: C3 A9 starts as 3 and becomes (3 << 6) | 0x29 =
            // E9.
            code = (code << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3Fu);
        }
        // U+1F600 leaves F600 after the subtraction, whose upper bits 3D and lower ten bits 200
        // give the pair D83D DE00.
        if (code >= 0x10000) {
            code -= 0x10000;
            out.push_back(static_cast<wchar_t>(0xD800 + (code >> 10)));
            out.push_back(static_cast<wchar_t>(0xDC00 + (code & 0x3FF)));
        } else {
            out.push_back(static_cast<wchar_t>(code));
        }
        i += length;
    }
}

std::wstring Utf8ToUtf16(std::string_view utf8) {
    std::wstring text;
    // No sequence yields more units than it has bytes, so this one allocation is enough.
    text.reserve(utf8.size());
    AppendUtf8AsUtf16(text, utf8);
    return text;
}

} // namespace qxecatddm

/*
 * Converts between UTF-16 and UTF-8 by hand. AppendUtf8 refuses unpaired surrogates, while
 * WideFromUtf8 has no failure result and expects well-formed input.
 */
#include "HostUtf8.h"

bool AppendUtf8(std::wstring_view text, std::string& out) {
    // Collected apart from out, so a refused text leaves out unchanged.
    std::string converted;
    converted.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t code = text[i];
        if (code >= 0xD800 && code <= 0xDFFF) {
            const bool high = code <= 0xDBFF;
            // The end test comes before text[i + 1] is read.
            if (!high || i + 1 == text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF) {
                return false;
            }
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600; ++i consumes the second unit.
            code = 0x10000 + ((code - 0xD800) << 10) + (text[++i] - 0xDC00);
        }
        if (code < 0x80) {
            converted += static_cast<char>(code);
        } else if (code < 0x800) {
            // U+00E9 becomes C3 A9.
            converted += static_cast<char>(0xC0 | (code >> 6));
            converted += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            converted += static_cast<char>(0xE0 | (code >> 12));
            converted += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            converted += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            converted += static_cast<char>(0xF0 | (code >> 18));
            converted += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            converted += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            converted += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    out += converted;
    return true;
}

std::wstring WideFromUtf8(std::string_view text) {
    std::wstring wide;
    wide.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // The mask strips the length bits: for E2 82 AC it is 0x0F, leaving 2, and the loop then
        // builds 0x20AC.
        char32_t code = length == 1 ? lead : lead & (0xFF >> (length + 1));
        // A sequence cut off by the end of the text yields the bits read so far.
        for (size_t k = 1; k < length && i + k < text.size(); ++k) {
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        i += length;
        if (code >= 0x10000) {
            // 0x1F600 leaves 0xF600, which splits into D83D and DE00.
            code -= 0x10000;
            wide += static_cast<wchar_t>(0xD800 + (code >> 10));
            wide += static_cast<wchar_t>(0xDC00 + (code & 0x3FF));
        } else {
            wide += static_cast<wchar_t>(code);
        }
    }
    return wide;
}

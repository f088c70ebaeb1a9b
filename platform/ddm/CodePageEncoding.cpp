/*
 * Supplies expat with byte tables for encodings it does not know. The handler turns the declared
 * name into a Windows code page number, asks the system whether that page exists and has
 * single-byte characters, and then converts all 256 byte values one at a time. A name that fits no
 * known pattern, or a page that fails the test, ends in an error before the table is touched.
 */
#include "CodePageEncoding.h"

#include <windows.h>

#include <cstring>
#include <optional>
#include <string_view>

namespace qxecatddm {

namespace {

// Lowers only the ASCII letters of the text, so the result does not depend on the locale; the
// prefix must already be in lower case.
bool StartsWithIgnoringCase(std::string_view text, std::string_view lowerPrefix) {
    if (text.size() < lowerPrefix.size()) {
        return false;
    }
    for (size_t i = 0; i < lowerPrefix.size(); ++i) {
        const char c = (text[i] >= 'A' && text[i] <= 'Z') ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
        if (c != lowerPrefix[i]) {
            return false;
        }
    }
    return true;
}

std::optional<unsigned> DecimalNumber(std::string_view text) {
    // Five digits are enough for a code page number and keep the sum, at most 99999, far from
    // overflow.
    if (text.empty() || text.size() > 5) {
        return std::nullopt;
    }
    unsigned value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    return value;
}

// "ISO-8859-15" gives 28605, and "cp1252" gives 1252. Once a prefix matches, the rest must be a
// plain number; no other prefix is tried.
std::optional<UINT> CodePageOfName(std::string_view name) {
    constexpr std::string_view kIso = "iso-8859-";
    if (StartsWithIgnoringCase(name, kIso)) {
        // ISO-8859-n is code page 28590 + n.
        const std::optional<unsigned> part = DecimalNumber(name.substr(kIso.size()));
        return part && *part >= 1 && *part <= 16 ? std::optional<UINT>(28590 + *part) : std::nullopt;
    }
    for (const std::string_view prefix : {std::string_view("windows-"), std::string_view("cp"), std::string_view("ibm")}) {
        if (StartsWithIgnoringCase(name, prefix)) {
            const std::optional<unsigned> page = DecimalNumber(name.substr(prefix.size()));
            return page ? std::optional<UINT>(*page) : std::nullopt;
        }
    }
    return std::nullopt;
}

} // namespace

int XMLCALL MapSingleByteCodePage(void*, const XML_Char* name, XML_Encoding* info) {
    const std::optional<UINT> codePage = CodePageOfName(name != nullptr ? name : "");
    CPINFO page{};
    // Multi-byte pages such as 932 are turned down, because the table gives each byte one
    // character of its own.
    if (!codePage || !GetCPInfo(*codePage, &page) || page.MaxCharSize != 1) {
        return XML_STATUS_ERROR;
    }
    for (int byte = 0; byte < 256; ++byte) {
        const char single = static_cast<char>(byte);
        wchar_t wide = 0;
        // A byte the code page leaves undefined is not a character of the file (-1 to expat).
        const int made = MultiByteToWideChar(*codePage, MB_ERR_INVALID_CHARS, &single, 1, &wide, 1);
        // Half of a surrogate pair is no character by itself, so it is marked invalid as well.
        info->map[byte] = made == 1 && (wide < 0xD800 || wide > 0xDFFF) ? static_cast<int>(wide) : -1;
    }
    info->data = nullptr;
    // No converter is needed, as the map holds no multi-byte lead bytes, and nothing was allocated
    // that would need a release.
    info->convert = nullptr;
    info->release = nullptr;
    return XML_STATUS_OK;
}

} // namespace qxecatddm

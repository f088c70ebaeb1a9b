/*
 * Converts property types, numbers and GUIDs to and from the texts used in the project file. One
 * table ties each property type to its name in the file and to the phrase used in messages, and
 * both directions of the type lookup read it. The readers accept a text only when all of it fits
 * the form, and the number and GUID writers produce forms that these readers take back.
 */
#include "ProjectFileValues.h"

#include <charconv>
#include <cstdio>
#include <limits>

namespace {

struct TypeName {
    HostProperty::Type type;
    const char* name;
    const char* kind;
};

// The names are part of the file format, so renaming one makes existing files unreadable. NameOf
// falls back on the row at index 4, so the text row has to stay there.
constexpr TypeName kTypeNames[] = {
    {HostProperty::Type::Bool, "boolean", "a boolean (true or false)"},
    {HostProperty::Type::Int32, "int32", "a signed 32-bit number"},
    {HostProperty::Type::UInt32, "uint32", "an unsigned 32-bit number"},
    {HostProperty::Type::Int64, "int64", "a signed 64-bit number"},
    {HostProperty::Type::Text, "text", "a text"},
};

const TypeName& NameOf(HostProperty::Type type) noexcept {
    for (const TypeName& entry : kTypeNames) {
        if (entry.type == type) {
            return entry;
        }
    }
    return kTypeNames[4];
}

template <class Number>
bool ReadDecimal(std::string_view text, Number& number) noexcept {
    // from_chars takes no '+' and no spaces; an unsigned target takes no '-' either.
    const char* end = text.data() + text.size();
    // from_chars stops at the first character that does not fit and reports overflow as an error.
    // "12x" parses as 12 but stops before the x, so the comparison with end refuses it.
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    return error == std::errc() && stop == end && !text.empty();
}

int HexDigit(char c) noexcept {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// The value of count hexadecimal digits at text[at]; false for anything else.
template <class Number>
bool ReadHex(std::string_view text, size_t at, size_t count, Number& number) noexcept {
    // The caller guarantees that at + count lies within the text and that the digits fit the
    // target, two for each byte. "1F" gives 1, then (1 << 4) | 15 = 31.
    number = 0;
    for (size_t i = at; i < at + count; ++i) {
        const int digit = HexDigit(text[i]);
        if (digit < 0) {
            return false;
        }
        number = static_cast<Number>((number << 4) | static_cast<Number>(digit));
    }
    return true;
}

}  // namespace

const char* ProjectFileTypeName(HostProperty::Type type) noexcept {
    return NameOf(type).name;
}

std::optional<HostProperty::Type> ProjectFileTypeOf(std::string_view name) noexcept {
    for (const TypeName& entry : kTypeNames) {
        if (name == entry.name) {
            return entry.type;
        }
    }
    return std::nullopt;
}

const char* ProjectFileValueKind(HostProperty::Type type) noexcept {
    return NameOf(type).kind;
}

// Text has no form here and must be handled by the caller. The casts bring the number to its
// type's 32 bits first: a stored -1 is written as 4294967295 for UInt32 and as -1 for Int32.
std::string ProjectFileNumberText(const HostProperty& property) {
    switch (property.type) {
        case HostProperty::Type::Bool:
            return property.number != 0 ? "true" : "false";
        case HostProperty::Type::UInt32:
            return std::to_string(static_cast<ULONG>(property.number));
        case HostProperty::Type::Int32:
            return std::to_string(static_cast<LONG>(property.number));
        default:
            return std::to_string(property.number);
    }
}

// Only number is written; the caller sets property.type itself. After false the number is not to
// be used: for Int64 it is parsed in place, so "12x" can leave 12 behind.
bool ReadProjectFileNumber(HostProperty::Type type, std::string_view text, HostProperty& property) noexcept {
    switch (type) {
        case HostProperty::Type::Bool:
            if (text != "true" && text != "false") {
                return false;
            }
            property.number = text == "true" ? 1 : 0;
            return true;
        case HostProperty::Type::Int32: {
            // Parsing into a 32-bit LONG is the range check: 2147483648 overflows and is refused.
            LONG number = 0;
            if (!ReadDecimal(text, number)) {
                return false;
            }
            property.number = number;
            return true;
        }
        case HostProperty::Type::UInt32: {
            ULONG number = 0;
            if (!ReadDecimal(text, number)) {
                return false;
            }
            property.number = number;
            return true;
        }
        case HostProperty::Type::Int64:
            return ReadDecimal(text, property.number);
        case HostProperty::Type::Text:
            break;
    }
    return false;
}

std::string ProjectFileGuidText(const GUID& guid) {
    // 38 characters and the terminating null.
    char text[39];
    std::snprintf(text, sizeof text, "{%08lX-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  static_cast<unsigned long>(guid.Data1), guid.Data2, guid.Data3, guid.Data4[0], guid.Data4[1],
                  guid.Data4[2], guid.Data4[3], guid.Data4[4], guid.Data4[5], guid.Data4[6], guid.Data4[7]);
    return text;
}

std::optional<GUID> ReadProjectFileGuid(std::string_view text) noexcept {
    // The length test comes first, as the fixed positions after it are read without further
    // checks.
    if (text.size() != 38 || text.front() != '{' || text.back() != '}' || text[9] != '-' || text[14] != '-' ||
        text[19] != '-' || text[24] != '-') {
        return std::nullopt;
    }
    GUID guid{};
    bool valid = ReadHex(text, 1, 8, guid.Data1) && ReadHex(text, 10, 4, guid.Data2) &&
                 ReadHex(text, 15, 4, guid.Data3);
    // The last eight bytes start after the dash at 19. Bytes at 20 and 22 fill the fourth group,
    // the dash at 24 is skipped, and the other six run from 25 to 36.
    constexpr size_t kByteAt[8] = {20, 22, 25, 27, 29, 31, 33, 35};
    for (size_t i = 0; i < 8 && valid; ++i) {
        valid = ReadHex(text, kByteAt[i], 2, guid.Data4[i]);
    }
    if (!valid) {
        return std::nullopt;
    }
    return guid;
}

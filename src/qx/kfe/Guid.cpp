/*
 * Converts 16-byte identifiers to and from their braced text form and compares them as raw bytes.
 * The throwing constructor and the result-code function GuidFromString share ParseGuidText, which
 * checks the length once and then has a GuidTextReader consume the text from left to right.
 * ToString writes the same layout back, so its output parses to an equal value.
 */
#include "qx/kfe/Guid.h"

#include "qx/kfe/Exception.h"
#include "qx/kfe/Throw.h"

#include <objbase.h>

#include <cstring>
#include <cwchar>

namespace qx::kfe {

namespace {

constexpr GUID kDefaultGuid = {0x5DCB1616, 0x8ADE, 0x4496, {0x8D, 0x70, 0x89, 0x5D, 0x84, 0x03, 0x4A, 0x17}};

// Two braces, four hyphens and 32 digits; a terminating NUL is not counted.
constexpr std::uint32_t kTextLength = 38;

// Reads left to right and throws at the first unit that does not fit the form, so a text is
// never read past its given length.
class GuidTextReader {
public:
    explicit GuidTextReader(const wchar_t* text) noexcept : cursor_(text) {}

    void Expect(wchar_t unit) {
        if (*cursor_++ != unit) {
            QX_THROW(exception::BadGuidString());
        }
    }

    // `digits` hexadecimal digits, most significant first.
    std::uint32_t Hex(int digits) {
        std::uint32_t value = 0;
        for (int i = 0; i < digits; ++i) {
            // Earlier digits move up four bits: "1F" gives 1, then 16 + 15 = 31. Eight digits fill
            // the 32 bits exactly.
            value = (value << 4) | Digit(*cursor_++);
        }
        return value;
    }

private:
    static std::uint32_t Digit(wchar_t unit) {
        if (unit >= L'0' && unit <= L'9') {
            return static_cast<std::uint32_t>(unit - L'0');
        }
        if (unit >= L'a' && unit <= L'f') {
            return static_cast<std::uint32_t>(unit - L'a' + 10);
        }
        if (unit >= L'A' && unit <= L'F') {
            return static_cast<std::uint32_t>(unit - L'A' + 10);
        }
        QX_THROW(exception::BadGuidString());
    }

    const wchar_t* cursor_;
};

GUID ParseGuidText(const wchar_t* text, std::size_t length) {
    if (length != kTextLength) {
        QX_THROW(exception::BadGuidString());
    }
    // The reader knows no end of its own. The calls below consume 1 + 8 + 1 + 4 + 1 + 4 + 1 + 4 +
    // 1 + 12 + 1 = 38 units, which the length test has just established.
    GuidTextReader reader(text);
    GUID value;
    reader.Expect(L'{');
    value.Data1 = reader.Hex(8);
    reader.Expect(L'-');
    value.Data2 = static_cast<unsigned short>(reader.Hex(4));
    reader.Expect(L'-');
    value.Data3 = static_cast<unsigned short>(reader.Hex(4));
    reader.Expect(L'-');
    for (int i = 0; i < 8; ++i) {
        // The last hyphen stands inside Data4, after its second byte.
        if (i == 2) {
            reader.Expect(L'-');
        }
        value.Data4[i] = static_cast<unsigned char>(reader.Hex(2));
    }
    reader.Expect(L'}');
    return value;
}

} // namespace

Guid::Guid() noexcept : value_(kDefaultGuid) {}

Guid::Guid(const StringBase<wchar_t>& text) : value_(ParseGuidText(text.c_str(), text.Length())) {}

bool Guid::operator==(const Guid& other) const noexcept {
    return std::memcmp(&value_, &other.value_, sizeof(value_)) == 0;
}

bool Guid::operator<(const Guid& other) const noexcept {
    // Data1 to Data3 are stored low byte first on Windows, so a Data1 of 0x00000100 (bytes 00 01
    // 00 00) sorts before 0x00000001 (bytes 01 00 00 00).
    return std::memcmp(&value_, &other.value_, sizeof(value_)) < 0;
}

void Guid::ToString(StringBase<wchar_t>& out) const {
    static constexpr wchar_t kDigits[] = L"0123456789ABCDEF";
    // Holds no NUL; Assign is given the length instead.
    wchar_t text[kTextLength];
    wchar_t* cursor = text;
    const auto hex = [&cursor](std::uint32_t value, int digits) {
        // Highest digit first: four digits use the shifts 12, 8, 4 and 0.
        for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) {
            *cursor++ = kDigits[(value >> shift) & 0xF];
        }
    };
    *cursor++ = L'{';
    hex(value_.Data1, 8);
    *cursor++ = L'-';
    hex(value_.Data2, 4);
    *cursor++ = L'-';
    hex(value_.Data3, 4);
    *cursor++ = L'-';
    for (int i = 0; i < 8; ++i) {
        if (i == 2) {
            *cursor++ = L'-';
        }
        hex(value_.Data4[i], 2);
    }
    *cursor++ = L'}';
    out.Assign(text, kTextLength);
}

Guid MakeGUID() {
    GUID value;
    if (FAILED(::CoCreateGuid(&value))) {
        QX_THROW(exception::InitializationFailure());
    }
    return value;
}

int GuidFromString(const wchar_t* text, GUID* out) {
    // Null gets length 0, so ParseGuidText throws on the length before it touches the pointer.
    const std::size_t length = text == nullptr ? 0 : std::wcslen(text);
    try {
        *out = ParseGuidText(text, length);
        return 0;
    } catch (const exception::BadGuidString&) {
        *out = GUID{};
        return 1;
    }
}

} // namespace qx::kfe

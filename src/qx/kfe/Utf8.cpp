/*
 * Converts between 16-bit units and UTF-8 in two passes: a length function walks the range, the
 * caller provides room, and an Into function walks it again and writes. Both encoding passes use
 * EncodedLength and both decoding passes use DecodeOne, so measuring and writing agree on each
 * sequence's size. The Into functions check the output pointers before they start. WideToUtf8 and
 * Utf8ToWide join the two passes and add one element for the terminator, which neither pass
 * counts.
 */
#include "qx/kfe/Utf8.h"

#include "qx/kfe/Exception.h"
#include "qx/kfe/SafeInteger.h"
#include "qx/kfe/Throw.h"

#include <cwchar>

namespace qx::kfe {

namespace {

std::uint32_t EncodedLength(wchar_t unit) noexcept {
    if (unit < 0x80) {
        return 1;
    }
    return unit < 0x800 ? 2 : 3;
}

bool IsContinuation(unsigned char byte) noexcept {
    return (byte & 0xC0) == 0x80;
}

// Decodes the sequence at `at` and moves past it.
wchar_t DecodeOne(const unsigned char*& at, const unsigned char* end) {
    const unsigned char lead = *at;
    if (lead < 0x80) {
        ++at;
        return lead;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        if (end - at < 2 || !IsContinuation(at[1])) {
            QX_THROW(exception::InvalidSequence());
        }
        const wchar_t unit = static_cast<wchar_t>(((lead & 0x1F) << 6) | (at[1] & 0x3F));
        at += 2;
        return unit;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        // An E0 lead with a second byte below A0 would spell a value under 0x800, which has a
        // shorter form: E0 9F BF gives 0x7FF, which is DF BF in two bytes.
        if (end - at < 3 || !IsContinuation(at[1]) || !IsContinuation(at[2]) ||
            (lead == 0xE0 && at[1] < 0xA0)) {
            QX_THROW(exception::InvalidSequence());
        }
        const wchar_t unit =
            static_cast<wchar_t>(((lead & 0x0F) << 12) | ((at[1] & 0x3F) << 6) | (at[2] & 0x3F));
        at += 3;
        return unit;
    }
    // Continuation bytes, the over-long lead bytes C0 and C1, and four-byte and longer forms.
    QX_THROW(exception::InvalidSequence());
}

const unsigned char* Bytes(const char* text) noexcept {
    return reinterpret_cast<const unsigned char*>(text);
}

template <typename Out>
void CheckOutput(const Out* out, const Out* outEnd) {
    if (out == nullptr || out > outEnd) {
        QX_THROW(exception::InvalidArgument());
    }
}

} // namespace

std::uint32_t Utf8Length(const wchar_t* begin, const wchar_t* end, std::uint32_t maximum) {
    std::uint32_t length = 0;
    for (const wchar_t* unit = begin; unit != end; ++unit) {
        const std::uint32_t bytes = EncodedLength(*unit);
        // Comparing with what is left keeps the sum from overflowing, as length never exceeds
        // maximum. The sum stops before a unit that does not fit whole: with maximum 4, two
        // three-byte units give 3.
        if (bytes > maximum - length) {
            break;
        }
        length += bytes;
    }
    return length;
}

char* WideToUtf8Into(const wchar_t* begin, const wchar_t* end, char* out, char* outEnd) {
    CheckOutput(out, outEnd);
    for (const wchar_t* at = begin; at != end; ++at) {
        const unsigned unit = static_cast<unsigned>(*at);
        const std::uint32_t bytes = EncodedLength(*at);
        // A unit is written whole or not at all, so out never passes outEnd. Units written earlier
        // stay in the output when this throws.
        if (bytes > static_cast<std::uint32_t>(outEnd - out)) {
            QX_THROW(exception::BufferOverflow());
        }
        switch (bytes) {
        case 1:
            *out++ = static_cast<char>(unit);
            break;
        case 2:
            *out++ = static_cast<char>(0xC0 | (unit >> 6));
            *out++ = static_cast<char>(0x80 | (unit & 0x3F));
            break;
        default:
            *out++ = static_cast<char>(0xE0 | (unit >> 12));
            *out++ = static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
            *out++ = static_cast<char>(0x80 | (unit & 0x3F));
            break;
        }
    }
    return out;
}

std::uint32_t Utf8ToWideLength(const char* begin, const char* end) {
    std::uint32_t length = 0;
    for (const unsigned char* at = Bytes(begin); at != Bytes(end); ++length) {
        DecodeOne(at, Bytes(end));
    }
    return length;
}

wchar_t* Utf8ToWideInto(const char* begin, const char* end, wchar_t* out, wchar_t* outEnd) {
    CheckOutput(out, outEnd);
    const unsigned char* at = Bytes(begin);
    while (at != Bytes(end) && out != outEnd) {
        *out++ = DecodeOne(at, Bytes(end));
    }
    // The loop also ends when the output is full. Bytes left then are not decoded, so a malformed
    // tail gives BufferOverflow here and not InvalidSequence.
    if (at != Bytes(end)) {
        QX_THROW(exception::BufferOverflow());
    }
    return out;
}

std::unique_ptr<char[]> WideToUtf8(const wchar_t* text) {
    return WideToUtf8(text, text != nullptr ? text + std::wcslen(text) : nullptr);
}

std::unique_ptr<char[]> WideToUtf8(const wchar_t* begin, const wchar_t* end) {
    // With a null begin and a non-null end the loops would walk from null, so the range is made
    // empty.
    if (begin == nullptr) {
        end = nullptr;
    }
    // The output end passed below leaves out the extra element, so the terminator has room even
    // when the text fills its whole length.
    const std::uint32_t length = Utf8Length(begin, end);
    std::unique_ptr<char[]> text(new char[(SafeInteger(length) + 1).Value()]);
    *WideToUtf8Into(begin, end, text.get(), text.get() + length) = '\0';
    return text;
}

std::unique_ptr<wchar_t[]> Utf8ToWide(const char* text, std::uint32_t length) {
    const char* const end = text != nullptr ? text + length : nullptr;
    const std::uint32_t units = Utf8ToWideLength(text, end);
    // new[] checks its own byte count; the terminator's unit is the one addition left to check.
    std::unique_ptr<wchar_t[]> wide(new wchar_t[(SafeInteger(units) + 1).Value()]);
    *Utf8ToWideInto(text, end, wide.get(), wide.get() + units) = L'\0';
    return wide;
}

} // namespace qx::kfe

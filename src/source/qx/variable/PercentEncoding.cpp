/*
 * Converts URL text between its wide, 8-bit and percent-escaped forms. The encoder writes wide
 * text first and narrows it at the end under the URL's flags. The decoder makes one pass, turning
 * an escape sequence into one unit and a malformed one into "_", so it does not fail on bad input.
 */
#include "source/qx/variable/PercentEncoding.h"

#include <cwchar>

namespace qx::variable {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

void AppendEscape(kfe::StringBase<wchar_t>& out, unsigned byte) {
    out.Append(1, L'%');
    out.Append(1, static_cast<wchar_t>(kHexDigits[byte >> 4]));
    out.Append(1, static_cast<wchar_t>(kHexDigits[byte & 0x0F]));
}

// U+00E9 takes the two-byte branch and gives "%C3%A9"; U+20AC takes the three-byte branch and
// gives "%E2%82%AC". Half of a surrogate pair also takes three bytes, and PercentDecode turns them
// back into the same half.
void AppendEscapedUnit(kfe::StringBase<wchar_t>& out, wchar_t unit) {
    const unsigned value = unit;
    if (value < 0x80) {
        AppendEscape(out, value);
    } else if (value < 0x800) {
        AppendEscape(out, 0xC0 | (value >> 6));
        AppendEscape(out, 0x80 | (value & 0x3F));
    } else {
        AppendEscape(out, 0xE0 | (value >> 12));
        AppendEscape(out, 0x80 | ((value >> 6) & 0x3F));
        AppendEscape(out, 0x80 | (value & 0x3F));
    }
}

int HexValue(wchar_t unit) noexcept {
    if (unit >= L'0' && unit <= L'9') {
        return unit - L'0';
    }
    if (unit >= L'A' && unit <= L'F') {
        return unit - L'A' + 10;
    }
    if (unit >= L'a' && unit <= L'f') {
        return unit - L'a' + 10;
    }
    return -1;
}

// The byte of a "%XX" escape at `at`, or -1.
int EscapedByte(const wchar_t* at, const wchar_t* end) noexcept {
    // The length test comes first, so nothing is read at or beyond end.
    if (end - at < 3 || at[0] != L'%') {
        return -1;
    }
    const int high = HexValue(at[1]);
    const int low = HexValue(at[2]);
    return high < 0 || low < 0 ? -1 : (high << 4) | low;
}

// The leading one bits of a lead byte give the sequence length: 0xE2 is 11100010, so 3. Zero means
// ASCII, and one marks a continuation byte.
unsigned LeadingOnes(unsigned byte) noexcept {
    unsigned count = 0;
    for (unsigned mask = 0x80; mask != 0 && (byte & mask) != 0; mask >>= 1) {
        ++count;
    }
    return count;
}

} // namespace

kfe::StringBase<char> ToNarrow(const kfe::StringBase<wchar_t>& text, std::uint32_t flags) {
    return flags == kUtf8Flag ? kfe::StringBase<char>(kfe::Utf8Tag{}, text) : kfe::StringBase<char>(text);
}

kfe::StringBase<wchar_t> ToWide(const kfe::StringBase<char>& text, std::uint32_t flags) {
    return flags == kUtf8Flag ? kfe::StringBase<wchar_t>(kfe::Utf8Tag{}, text)
                              : kfe::StringBase<wchar_t>(text);
}

kfe::StringBase<char> PercentEncode(const kfe::StringBase<wchar_t>& text, const wchar_t* set,
                                    std::uint32_t flags) {
    kfe::StringBase<wchar_t> encoded;
    for (std::uint32_t at = 0; at < text.Length(); ++at) {
        const wchar_t unit = *text.At(at);
        // wcschr also finds the set's terminator, so without the test for L'\0' a null unit would
        // count as a member of the set.
        if (unit >= 0x80 || (unit != L'\0' && std::wcschr(set, unit) != nullptr)) {
            AppendEscapedUnit(encoded, unit);
        } else {
            encoded.Append(1, unit);
        }
    }
    return ToNarrow(encoded, flags);
}

kfe::StringBase<char> PercentEncodeHost(const kfe::StringBase<wchar_t>& host, std::uint32_t flags) {
    // "fe80::1%2" becomes "[fe80::1%252]": the colons stay and the percent sign is escaped.
    if (host.Find(L':') == kfe::StringBase<wchar_t>::npos) {
        return PercentEncode(host, kSegmentSet, flags);
    }
    kfe::StringBase<char> bracketed("[");
    bracketed.Append(PercentEncode(host, kIPv6HostSet, flags));
    bracketed += "]";
    return bracketed;
}

kfe::StringBase<wchar_t> PercentDecode(const wchar_t* begin, const wchar_t* end) {
    kfe::StringBase<wchar_t> decoded;
    const wchar_t* at = begin;
    while (at < end) {
        if (*at != L'%') {
            decoded.Append(1, *at++);
            continue;
        }
        const int lead = EscapedByte(at, end);
        const unsigned ones = lead < 0 ? 0 : LeadingOnes(static_cast<unsigned>(lead));
        if (lead < 0 || ones == 1 || ones > 6) {
            decoded.Append(1, L'_');
            // Fewer than three characters may be left, and the step must not pass end.
            at += end - at < 3 ? end - at : 3;
            continue;
        }
        if (ones == 0) {
            decoded.Append(1, static_cast<wchar_t>(lead));
            at += 3;
            continue;
        }
        // The mask keeps the payload bits of the lead: for three bytes it is 0x0F, so 0xE2 leaves
        // 2. Six bytes give at most 1 + 5 * 6 = 31 bits, which fit in value.
        std::uint32_t value = static_cast<unsigned>(lead) & (0xFFu >> (ones + 1));
        const wchar_t* next = at + 3;
        bool complete = true;
        for (unsigned count = 1; count < ones; ++count, next += 3) {
            const int continuation = EscapedByte(next, end);
            if (continuation < 0 || (continuation & 0xC0) != 0x80) {
                complete = false;
                break;
            }
            value = (value << 6) | (static_cast<unsigned>(continuation) & 0x3F);
        }
        if (!complete) {
            decoded.Append(1, L'_');
            // Stepping over the lead alone lets the next escape be decoded by itself: "%C3%41"
            // gives "_A".
            at += 3;
            continue;
        }
        decoded.Append(1, static_cast<wchar_t>(value & 0xFFFF));
        at = next;
    }
    return decoded;
}

} // namespace qx::variable

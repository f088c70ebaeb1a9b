#pragma once

#include "qx/kfe/StringBase.h"

#include <cstdint>

namespace qx::variable {

// The flags value under which the 8-bit forms of a URL are UTF-8; with any other value they are
// in the ANSI code page.
inline constexpr std::uint32_t kUtf8Flag = 1;

// Characters escaped in path segments, schemes and host names.
inline constexpr const wchar_t* kSegmentSet = L"%:/?#[]@!$&*+;=";
// Characters escaped inside the brackets of an IPv6 host.
inline constexpr const wchar_t* kIPv6HostSet = L"%";

// The 8-bit form of a text under a URL's flags, and back. Throw what the conversions throw.
kfe::StringBase<char> ToNarrow(const kfe::StringBase<wchar_t>& text, std::uint32_t flags);
kfe::StringBase<wchar_t> ToWide(const kfe::StringBase<char>& text, std::uint32_t flags);

// Escapes every unit of the set, and every unit beyond ASCII, as the "%XX" bytes (upper-case
// hex) of its UTF-8 form, each unit on its own; then converts the text under the flags. With
// every unit beyond ASCII escaped, the result is plain ASCII and survives any code page.
kfe::StringBase<char> PercentEncode(const kfe::StringBase<wchar_t>& text, const wchar_t* set,
                                    std::uint32_t flags);

// A host as an authority writes it: an IPv6 text (one holding ":") with only the "%" set
// escaped, between "[" and "]"; any other host with the segment set.
kfe::StringBase<char> PercentEncodeHost(const kfe::StringBase<wchar_t>& host, std::uint32_t flags);

// Decodes every "%" escape of [begin, end) to one 16-bit unit: a lead byte and the continuation
// bytes that it announces (up to six bytes in all), reduced to the low 16 bits. A "%" without
// two hex digits, a lead byte that announces one or more than six bytes, or a missing
// continuation byte decodes to "_"; the scan goes on after three characters (after the lead
// escape alone for a missing continuation) and never beyond end.
kfe::StringBase<wchar_t> PercentDecode(const wchar_t* begin, const wchar_t* end);

} // namespace qx::variable

/*
 * Names the failure codes of variable URLs as inline constants, so that the sources that include
 * them share one definition.
 */
#pragma once

#include <cstdint>

// The codes that a variable URL records in its caller's ErrorStatus.
namespace qx::variable::error {

// Every value here has its top bit set, which marks a failure in an HRESULT.
inline constexpr std::uint32_t kNotAMachinePath = 0x8BBB000A;
inline constexpr std::uint32_t kQueryOrFragment = 0x8BBB0055;
inline constexpr std::uint32_t kReservedInScheme = 0x8BBB0056;
inline constexpr std::uint32_t kEmptyAuthority = 0x8BBB0057;
inline constexpr std::uint32_t kUserInformation = 0x8BBB0058;
inline constexpr std::uint32_t kBadHost = 0x8BBB0059;
inline constexpr std::uint32_t kReservedInPort = 0x8BBB005A;
inline constexpr std::uint32_t kBadSegment = 0x8BBB005B;
inline constexpr std::uint32_t kReservedInSegment = 0x8BBB005C;
inline constexpr std::uint32_t kPortNotSupported = 0x8BBB005D;
inline constexpr std::uint32_t kRelativePathNotSupported = 0x8BBB005E;
// CreateURL tests for this before it looks at the text's content, so no URL object exists yet.
inline constexpr std::uint32_t kEmptyText = 0x8BBB0063;

} // namespace qx::variable::error

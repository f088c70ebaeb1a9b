#pragma once

#include <cstdint>

// Result codes of the configuration model. 0 is success, positive codes are soft answers,
// negative codes are failures.
namespace qx::ecat::configurator::logic {

inline constexpr std::int32_t LogicOk = 0;
// Not available: no address, "localhost", or a look-up that the item does not offer.
inline constexpr std::int32_t LogicNotAvailable = static_cast<std::int32_t>(0x80054400);
inline constexpr std::int32_t LogicOutOfMemory = static_cast<std::int32_t>(0x80054401);
inline constexpr std::int32_t LogicInvalidArgument = static_cast<std::int32_t>(0x80054402);
// A logic item whose construction left a failing status; its creator deleted it.
inline constexpr std::int32_t LogicCreationFailed = static_cast<std::int32_t>(0x80054483);
// A slave's position address that another slave of the master holds.
inline constexpr std::int32_t LogicPositionInUse = static_cast<std::int32_t>(0x8005443b);
// A position or slot held by another device; the creator hands back the one that holds it.
inline constexpr std::int32_t LogicPlaceTaken = static_cast<std::int32_t>(0x80054487);
// A null out pointer.
inline constexpr std::int32_t LogicNullPointer = static_cast<std::int32_t>(0x80054549);
// A document without a root element: nothing was read.
inline constexpr std::int32_t LogicNoDocumentElement = 90100;

// Answers of the name rules (CCommonLogicItem::ValidateName).
inline constexpr std::int32_t NameValid = 0;
inline constexpr std::int32_t NameEmpty = -1;
inline constexpr std::int32_t NameTaken = -2;
inline constexpr std::int32_t NameHasInvalidCharacter = -3;
inline constexpr std::int32_t NameTooLong = -4;

} // namespace qx::ecat::configurator::logic

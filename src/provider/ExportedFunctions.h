#pragma once

// The functions that the property-page program files call by name. Each takes 32-bit
// arguments with the C calling convention; the item argument is the "_logicItemPtr" value of
// the page's item. Texts and arrays cross in the host's handle formats (HostRuntime.h); the
// handles that these functions size or create for their outputs belong to the caller.
//
// No function lets an exception out: allocation failure answers 0x80054401 or E_OUTOFMEMORY
// as each one says, a text that cannot be converted E_INVALIDARG, anything else E_FAIL. A
// value that names no live logic item of the class a function needs answers 0x80054402, or
// "not available" (0) from the functions that answer a boolean.

#include <ovrt/HostRuntime.h>

#include <cstddef>
#include <cstdint>

namespace qx::ecat::configurator::ov {

#pragma pack(push, 1)

// One device-profile file for ValidateDeviceProfiles.
struct ProfileValidationCluster {
    HostHandle profileName; // in: handed in by the page
    HostHandle outText;     // out: written only when the status is 0
    std::int32_t status;
    std::uint8_t flag;
};

// One init command.
struct InitCmdCluster {
    HostHandle comment;
    HostHandle data;
    std::uint32_t sourceState;
    std::uint32_t destinationState;
    std::uint16_t objectIndex;
    std::uint8_t objectSubIndex;
    std::uint8_t dependOnSlot; // 0 false, anything else true
};

#pragma pack(pop)

static_assert(sizeof(ProfileValidationCluster) == 13);
static_assert(offsetof(ProfileValidationCluster, outText) == 4);
static_assert(offsetof(ProfileValidationCluster, status) == 8);
static_assert(offsetof(ProfileValidationCluster, flag) == 12);
static_assert(sizeof(InitCmdCluster) == 20);
static_assert(offsetof(InitCmdCluster, data) == 4);
static_assert(offsetof(InitCmdCluster, sourceState) == 8);
static_assert(offsetof(InitCmdCluster, destinationState) == 12);
static_assert(offsetof(InitCmdCluster, objectIndex) == 16);
static_assert(offsetof(InitCmdCluster, objectSubIndex) == 18);
static_assert(offsetof(InitCmdCluster, dependOnSlot) == 19);

// Longest texts taken from the pages' handles, in bytes; longer ones are cut.
inline constexpr std::int32_t kProfileNameBytes = 511;
inline constexpr std::int32_t kInitCmdCommentBytes = 511;
inline constexpr std::int32_t kInitCmdDataBytes = 2047;
// Entries that GetModuleList hands out at least: one per slot of the chassis.
inline constexpr std::int32_t kModuleListEntries = 8;

} // namespace qx::ecat::configurator::ov

#define QX_EXPORT_CALL __cdecl

extern "C" {

// The place of an array of ProfileValidationCluster: every file is checked by the provider's
// device-description manager. E_POINTER without an array; 0x80054401 when the records cannot be
// had; 0x80054400 without a manager; else the manager's failure or 0.
std::int32_t QX_EXPORT_CALL ValidateDeviceProfiles(HostHandle* clusters) noexcept;

// Replaces the init commands of a slave or module by the array of InitCmdCluster. E_POINTER
// without an array, 0x80054402 without an item or its init commands; else the model's answer.
std::int32_t QX_EXPORT_CALL SetInitCmd(std::int32_t item, HostHandle* commands) noexcept;
// The init commands of a slave or module into the array of InitCmdCluster (an empty array when
// there are none), each text in a new handle. 0x80054402 without an item or its init commands;
// E_OUTOFMEMORY when a handle cannot be had (the caller's array then as it was); else 0.
std::int32_t QX_EXPORT_CALL GetInitCmd(std::int32_t item, HostHandle* commands) noexcept;

// The slots of the slave's modules into an array of i32, in the order of the modules.
std::int32_t QX_EXPORT_CALL GetUsedSlotNum(std::int32_t slave, HostHandle* slots) noexcept;
// The model's name rule for the device's name (ANSI code page): 0, -1 empty, -4 longer than 200
// bytes in UTF-8, -3 a forbidden character, -2 a sibling's name.
std::int32_t QX_EXPORT_CALL CheckNameConflict(std::int32_t device, const char* name) noexcept;
// 1 when the slave may take the position address: its own, or one no slave of its master has.
std::uint8_t QX_EXPORT_CALL IsPositionAvailable(std::int32_t slave, std::uint16_t position) noexcept;
// 1 when the module may take the slot: its own, or one no module of its slave holds.
std::uint8_t QX_EXPORT_CALL IsSlotAvailable(std::int32_t module, std::uint16_t slot) noexcept;

// Whether the chassis has no module in its slot 9 on the live target; other slaves leave fresh
// as it was. 0x80054402 without a slave under a master, 0x80054520 under the offline adapter.
std::int32_t QX_EXPORT_CALL IsFactoryFresh(std::int32_t slave, std::uint8_t* fresh) noexcept;
// The vendor ids and product codes of the modules that the live target finds in the slave's
// slots 1 to 8, entry slot - 1 of two i16 arrays of at least 8 entries (0 for an empty slot).
// 0x80054402 without a slave under a master; the failures of the target as they are.
std::int32_t QX_EXPORT_CALL GetModuleList(std::int32_t slave, HostHandle* vendors, HostHandle* products) noexcept;

// ANSI code page to UTF-8 and back. The same handle may be in and out.
std::int32_t QX_EXPORT_CALL ConvertMBCSToUTF8(HostHandle in, HostHandle* out) noexcept;
std::int32_t QX_EXPORT_CALL ConvertUTF8ToMBCS(HostHandle in, HostHandle* out) noexcept;

// Whether the master may take the adapter index: its own, or one no master of its target has.
std::int32_t QX_EXPORT_CALL CanUseAdapter(std::int32_t master, std::uint32_t adapterIndex, std::uint8_t* usable) noexcept;

} // extern "C"

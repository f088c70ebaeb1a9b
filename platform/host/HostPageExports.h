#pragma once

#include <ovrt/HostRuntime.h>

#include <cstddef>
#include <cstdint>

// The host's own view of the module's exported page functions and of the records that cross
// them, as the host's pages know them: C calling convention, 32-bit arguments, the item as
// the signed 32-bit "_logicItemPtr" value, texts and arrays in the engine's handles.

#pragma pack(push, 1)
// One device-profile file in the array of ValidateDeviceProfiles.
struct HostProfileValidationCluster {
    HostHandle profileName;
    HostHandle outText;
    std::int32_t status;
    std::uint8_t flag;
};
// One init command in the array of SetInitCmd and GetInitCmd.
struct HostInitCmdCluster {
    HostHandle comment;
    HostHandle data;
    std::uint32_t sourceState;
    std::uint32_t destinationState;
    std::uint16_t objectIndex;
    std::uint8_t objectSubIndex;
    std::uint8_t dependOnSlot;
};
#pragma pack(pop)
static_assert(sizeof(HostProfileValidationCluster) == 13);
static_assert(offsetof(HostProfileValidationCluster, status) == 8);
static_assert(sizeof(HostInitCmdCluster) == 20);
static_assert(offsetof(HostInitCmdCluster, sourceState) == 8);
static_assert(offsetof(HostInitCmdCluster, objectIndex) == 16);
static_assert(offsetof(HostInitCmdCluster, dependOnSlot) == 19);

// SetInitCmd, GetInitCmd and GetUsedSlotNum: the item and the place of an array handle.
using HostItemArrayFunction = std::int32_t(__cdecl*)(std::int32_t item, HostHandle* array);
using HostNameCheckFunction = std::int32_t(__cdecl*)(std::int32_t item, const char* name);
using HostPlaceCheckFunction = std::uint8_t(__cdecl*)(std::int32_t item, std::uint16_t place);
using HostFactoryFreshFunction = std::int32_t(__cdecl*)(std::int32_t item, std::uint8_t* fresh);
using HostAdapterCheckFunction = std::int32_t(__cdecl*)(std::int32_t item, std::uint32_t index, std::uint8_t* usable);
// The two text converters: the text handle in and the place of the text handle out.
using HostConversionFunction = std::int32_t(__cdecl*)(HostHandle in, HostHandle* out);
using HostValidationFunction = std::int32_t(__cdecl*)(HostHandle* clusters);
using HostModuleListFunction = std::int32_t(__cdecl*)(std::int32_t item, HostHandle* vendors, HostHandle* products);

#pragma once

#include <windows.h>

// The item types that the stand-in host's tests and the module's project tests build their
// projects from.
namespace projectkit {

// Items of the master and slave types take part in deployments; the key text is the item's name.
inline constexpr GUID kMasterType = {0x930930C7, 0x8CCC, 0x4DD5, {0xB8, 0xBF, 0xA7, 0x5A, 0x93, 0xEF, 0xD4, 0x8E}};
inline constexpr GUID kSlaveType = {0x3F1EC7A2, 0x05CB, 0x48A0, {0xA3, 0x27, 0x4D, 0xBC, 0x8C, 0x38, 0xC7, 0xA3}};
// {4C1D2B9E-77A0-4E8B-8F11-0A6B3C5D7E91}: items of this type are plain project items.
inline constexpr GUID kFolderType = {0x4C1D2B9E, 0x77A0, 0x4E8B, {0x8F, 0x11, 0x0A, 0x6B, 0x3C, 0x5D, 0x7E, 0x91}};
// The first real-time target type: the host gives such items its own target object.
inline constexpr GUID kTargetType = {0x65C03125, 0xDF71, 0x4D3D, {0xB4, 0xEF, 0x78, 0xB4, 0x3D, 0x8C, 0x9B, 0xA4}};

} // namespace projectkit

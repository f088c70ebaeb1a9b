#pragma once

#include <cstdint>

// The project item properties that hold a slave's or module's init commands: a count, and per
// command one key of each field, suffixed with the command's position. Modules use the same keys
// as slaves.
namespace qx::ecat::configurator::ov {

inline constexpr wchar_t kInitCmdCountKey[] = L"ECAT.Slave.InitCmd.Num";

// The prefixes of the per-command keys.
inline constexpr wchar_t kInitCmdSourceStateKey[] = L"ECAT.Slave.InitCmd.SourceState";
inline constexpr wchar_t kInitCmdDestinationStateKey[] = L"ECAT.Slave.InitCmd.DestinationState";
inline constexpr wchar_t kInitCmdObjectIndexKey[] = L"ECAT.Slave.InitCmd.ObjectIndex";
inline constexpr wchar_t kInitCmdObjectSubIndexKey[] = L"ECAT.Slave.InitCmd.ObjectSubIndex";
inline constexpr wchar_t kInitCmdDataKey[] = L"ECAT.Slave.InitCmd.Data";
inline constexpr wchar_t kInitCmdCommentKey[] = L"ECAT.Slave.InitCmd.Comment";
inline constexpr wchar_t kInitCmdDependOnSlotKey[] = L"ECAT.Slave.InitCmd.DependOnSlot";

// The key of one field of the command at a position: the prefix followed by the position in
// decimal without leading zeros ("ECAT.Slave.InitCmd.Data" and 12 give
// "ECAT.Slave.InitCmd.Data12"). Kept in the object itself, so making one never allocates.
class InitCmdKey {
public:
    // prefix is one of the per-command prefixes above.
    InitCmdKey(const wchar_t* prefix, std::uint32_t position) noexcept;
    InitCmdKey(const InitCmdKey&) = delete;
    InitCmdKey& operator=(const InitCmdKey&) = delete;

    const wchar_t* c_str() const noexcept { return text_; }

private:
    // The longest prefix, the ten digits of the largest position and the terminator.
    static constexpr unsigned kCapacity = sizeof kInitCmdDestinationStateKey / sizeof(wchar_t) + 10;

    wchar_t text_[kCapacity];
};

} // namespace qx::ecat::configurator::ov

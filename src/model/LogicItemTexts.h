#pragma once

// Texts shared by the configuration model and the provider.
namespace qx::ecat::configurator::logic {

// Characters that no item name may hold: | . : < > & / ' " and the backslash.
inline constexpr wchar_t InvalidItemNameCharacters[] = L"|.:<>&/'\"\\";
// Identity label of a master on the offline adapter (index 256).
inline constexpr wchar_t OfflineAdapterLabel[] = L"Offline Adapter";
// Identity label of a master on a real adapter: the prefix, then the adapter index.
inline constexpr wchar_t AdapterIdPrefix[] = L"ID:";
// Identity label of a slave: the prefix, then its position address.
inline constexpr wchar_t PositionPrefix[] = L"Address ";
// Identity label of a module: the prefix, then its slot.
inline constexpr wchar_t SlotPrefix[] = L"Slot ";

} // namespace qx::ecat::configurator::logic

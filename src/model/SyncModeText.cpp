/*
 * Turns a synchronisation mode number into its display text; 0 and an unknown mode such as 7 both
 * take the default branch.
 */
#include "model/SyncModeText.h"

#include "model/SlaveSettings.h"

namespace qx::ecat::configurator::logic {

qx::kfe::StringBase<wchar_t> SyncModeText(std::uint32_t mode) {
    switch (mode) {
    case SyncModeFrame:
        return L"Synchronized to EtherCAT frame";
    case SyncModeDistributedClock:
        return L"Synchronized to distributed clock";
    default:
        return L"Unsynchronized";
    }
}

} // namespace qx::ecat::configurator::logic

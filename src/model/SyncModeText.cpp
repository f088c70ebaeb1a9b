#include "model/SyncModeText.h"

namespace qx::ecat::configurator::logic {

qx::kfe::StringBase<wchar_t> SyncModeText(std::uint32_t mode) {
    switch (mode) {
    case 1:
        return L"Synchronized to EtherCAT frame";
    case 2:
        return L"Synchronized to distributed clock";
    default:
        return L"Unsynchronized";
    }
}

} // namespace qx::ecat::configurator::logic

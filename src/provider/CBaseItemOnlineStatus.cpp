#include "provider/CBaseItem.h"

#include "framework/ProjectItemAncestors.h"
#include "model/CDeviceLogicItem.h"
#include "model/LogicResult.h"

#include <host/Project.h>

#include <cstdint>

namespace qx::ecat::configurator::ov {
namespace {

// Whether the nearest target above the item answers that it can be reached.
bool TargetAnswers(IovProjectItem* hostItem) noexcept {
    if (hostItem == nullptr) {
        return false;
    }
    CqxComPtr<IovTargetItem> target;
    return FindAncestorByInterfaceRelease(hostItem, target.Receive()) == S_OK && target &&
           target->Method5() == S_OK;
}

} // namespace

void CBaseItem::UpdateOnlineCommandStatus(CommandStatusRecord** status) noexcept {
    if (status == nullptr || *status == nullptr) {
        return;
    }
    CommandStatusRecord& record = **status;
    bool found = false;
    if (TargetAnswers(GetHostProjectItem())) {
        if (auto* device = GetLogicItemAs<logic::CDeviceLogicItem>(); device != nullptr) {
            std::uint32_t id = 0;
            try {
                found = device->SearchOnTargetByName(id) == logic::LogicOk && id != 0;
            } catch (...) {
                // A look-up that cannot be made finds nothing: the command stays disabled.
            }
        }
    }
    if (found) {
        record.flags |= CommandStatusRecord::kEnabled;
    } else {
        record.flags &= ~CommandStatusRecord::kEnabled;
    }
}

} // namespace qx::ecat::configurator::ov

/*
 * Announces the five item types one by one and then a single operation under the caller's two ids;
 * both sinks are checked before the first call, so a null one leaves nothing half registered.
 */
#include "deployment/DeploymentExpertRegistration.h"

#include "provider/ItemTypes.h"

#include <initializer_list>

namespace qx::ecat::configurator::ov {

HRESULT RegisterDeploymentExpert(IpcTypeSink* types, IpcExpertSink* expert, const GUID& kind,
                                 const GUID& second) noexcept {
    if (types == nullptr || expert == nullptr) {
        return E_POINTER;
    }
    for (const GUID& type : {kMasterType, kEnetSlaveType, kBrevSlaveType, kEbusSlaveType, kModuleType}) {
        types->RegisterType(type);
    }
    expert->RegisterExpert(kind, second, L"QX-Paxum for EtherCAT", nullptr, L"");
    return S_OK;
}

} // namespace qx::ecat::configurator::ov

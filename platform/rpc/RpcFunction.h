// The remote calls of the library, as the controller description's fault declarations name
// them.
#pragma once

#include <optional>
#include <string_view>

namespace qxecatrpc {

enum class RpcFunction {
    AdapterEnumAdapterMasterIDs,
    AdapterGetAdapterInfo,
    DriverEnumMaster,
    DriverSearchMaster,
    DriverSearchSlave,
    MasterGetProperty,
    SlaveGetProperty,
    MasterEnumSlaves,
    MasterEnumAddedSlaves,
    MasterDetectSlaveModules,
    MasterDetectSlaveModulesInFPGAMode,
    MasterUploadSlavePDOFromQXFPGASlave
};

// The function of an exported name ("remote_qeMaster_EnumSlaves"); nothing for any other.
std::optional<RpcFunction> RpcFunctionFromName(std::string_view name);

// Whether the function reports a count, which a fault declaration may then give.
bool RpcFunctionReportsCount(RpcFunction function);

} // namespace qxecatrpc

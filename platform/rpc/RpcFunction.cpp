/*
 * Keeps one constant table that ties each remote call to its exported name and to whether it
 * reports a count. Both lookups scan that table, one by name and one by enum value, so the two
 * directions draw on the same rows.
 */
#include "RpcFunction.h"

#include <array>

namespace qxecatrpc {

namespace {

struct FunctionName {
    RpcFunction function;
    std::string_view name;
    bool reportsCount;
};

// Each RpcFunction value has one row. A value added to the enum without a row could not be found
// by name and would be taken as reporting no count.
constexpr std::array kFunctions{
    FunctionName{RpcFunction::AdapterEnumAdapterMasterIDs, "remote_qeAdapter_EnumAdapterMasterIDs", true},
    FunctionName{RpcFunction::AdapterGetAdapterInfo, "remote_qeAdapter_GetAdapterInfo", false},
    FunctionName{RpcFunction::DriverEnumMaster, "remote_qeDriver_EnumMaster", true},
    FunctionName{RpcFunction::DriverSearchMaster, "remote_qeDriver_SearchMaster", false},
    FunctionName{RpcFunction::DriverSearchSlave, "remote_qeDriver_SearchSlave", false},
    FunctionName{RpcFunction::MasterGetProperty, "remote_qeMaster_GetProperty", false},
    FunctionName{RpcFunction::SlaveGetProperty, "remote_qeSlave_GetProperty", false},
    FunctionName{RpcFunction::MasterEnumSlaves, "remote_qeMaster_EnumSlaves", true},
    FunctionName{RpcFunction::MasterEnumAddedSlaves, "remote_qeMaster_EnumAddedSlaves", true},
    FunctionName{RpcFunction::MasterDetectSlaveModules, "remote_qeMaster_DetectSlaveModules", true},
    FunctionName{RpcFunction::MasterDetectSlaveModulesInFPGAMode,
                 "remote_qeMaster_DetectSlaveModulesInFPGAMode", true},
    FunctionName{RpcFunction::MasterUploadSlavePDOFromQXFPGASlave,
                 "remote_qeMaster_UploadSlavePDOFromQXFPGASlave", true},
};

} // namespace

std::optional<RpcFunction> RpcFunctionFromName(std::string_view name) {
    for (const FunctionName& entry : kFunctions) {
        // The whole name must match, case included: "remote_qeMaster_EnumSlaves" gives
        // MasterEnumSlaves, "qeMaster_EnumSlaves" gives nothing.
        if (entry.name == name) {
            return entry.function;
        }
    }
    return std::nullopt;
}

bool RpcFunctionReportsCount(RpcFunction function) {
    for (const FunctionName& entry : kFunctions) {
        if (entry.function == function) {
            return entry.reportsCount;
        }
    }
    return false;
}

} // namespace qxecatrpc

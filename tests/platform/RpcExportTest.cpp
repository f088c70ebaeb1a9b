#include <windows.h>

#include <gtest/gtest.h>

namespace {

// The module finds these by their undecorated names; a lost or decorated export would only
// show when the module loads.
TEST(RpcExports, EveryFunctionIsExportedByItsName) {
    const HMODULE library = GetModuleHandleW(L"qxecatrpcclt.dll");
    ASSERT_NE(nullptr, library);
    const char* const names[] = {
        "qeRPC_OpenECATServer",
        "qeRPC_CloseECATServer",
        "remote_qeAdapter_EnumAdapterMasterIDs",
        "remote_qeAdapter_GetAdapterInfo",
        "remote_qeDriver_EnumMaster",
        "remote_qeDriver_SearchMaster",
        "remote_qeDriver_SearchSlave",
        "remote_qeMaster_GetProperty",
        "remote_qeSlave_GetProperty",
        "remote_qeMaster_EnumSlaves",
        "remote_qeMaster_EnumAddedSlaves",
        "remote_qeMaster_DetectSlaveModules",
        "remote_qeMaster_DetectSlaveModulesInFPGAMode",
        "remote_qeMaster_UploadSlavePDOFromQXFPGASlave",
    };
    for (const char* name : names) {
        EXPECT_NE(nullptr, reinterpret_cast<void*>(GetProcAddress(library, name))) << name;
    }
}

} // namespace

#pragma once

#include <windows.h>

#include <string>

namespace provider_test {

// Points the RPC client at the controller descriptions in data/controllers while set.
class SimulatedControllerEnvironment {
public:
    void Set() {
        const std::wstring folder = std::wstring(L"" PAXUM_TEST_DATA_DIR) + L"/controllers";
        ::SetEnvironmentVariableW(L"QXECATRPC_CONTROLLER_DIR", folder.c_str());
    }
    void Unset() { ::SetEnvironmentVariableW(L"QXECATRPC_CONTROLLER_DIR", nullptr); }
};

} // namespace provider_test

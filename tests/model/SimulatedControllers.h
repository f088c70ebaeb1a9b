#pragma once

#include "model/CTargetLogicItem.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

// Targets of the tests answer from the controller descriptions in data/controllers, through the
// RPC client library that the model imports.
namespace qx::test::model {

inline constexpr wchar_t kControllerFolderVariable[] = L"QXECATRPC_CONTROLLER_DIR";

// Addresses of the descriptions.
inline constexpr char kTwoMasters[] = "127.0.0.2";
inline constexpr char kTwentyAdapters[] = "127.0.0.3";
inline constexpr char kDropsAtSecondProbe[] = "127.0.0.4";
inline constexpr char kInflatedCounts[] = "127.0.0.5";
inline constexpr char kLongNames[] = "127.0.0.6";
inline constexpr char kPropertiesFail[] = "127.0.0.7";
inline constexpr char kSecondPropertyFails[] = "127.0.0.8";
inline constexpr char kSlaveListGrows[] = "127.0.0.9";
inline constexpr char kNamedTarget[] = "rt-target";
// No description: no server answers there.
inline constexpr char kUnreachable[] = "127.0.0.99";

// Points the RPC client at the test controllers for one test and takes the setting away after.
class SimulatedControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::wstring folder = std::wstring(L"" PAXUM_TEST_DATA_DIR) + L"/controllers";
        ASSERT_TRUE(SetEnvironmentVariableW(kControllerFolderVariable, folder.c_str()));
    }
    void TearDown() override { SetEnvironmentVariableW(kControllerFolderVariable, nullptr); }
};

} // namespace qx::test::model

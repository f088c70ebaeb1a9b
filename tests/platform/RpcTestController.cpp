/*
 * Implements the test helpers that steer the RPC client library. The folder objects change an
 * environment variable and put its earlier value back, so they can be nested as long as they are
 * destroyed in reverse order. The server object owns at most one session handle, with 0 meaning
 * none.
 */
#include "RpcTestController.h"

#include <windows.h>

#include <cstring>

namespace rpctest {

namespace {

constexpr wchar_t kVariable[] = L"QXECATRPC_CONTROLLER_DIR";

std::optional<std::wstring> ReadVariable() {
    // The size includes the NUL, while the second call returns the length without it. For "C:\a"
    // that is 5 and then 4, so the resize drops the NUL.
    const DWORD size = GetEnvironmentVariableW(kVariable, nullptr, 0);
    if (size == 0) {
        return std::nullopt;
    }
    std::wstring value(size, L'\0');
    value.resize(GetEnvironmentVariableW(kVariable, value.data(), size));
    return value;
}

std::wstring Widen(const std::string& text) {
    return std::wstring(text.begin(), text.end());
}

} // namespace

ScopedControllerFolder::ScopedControllerFolder()
    : ScopedControllerFolder(Widen(PAXUM_TEST_DATA_DIR) + L"\\rpc") {}

ScopedControllerFolder::ScopedControllerFolder(const std::wstring& folder) : previous_(ReadVariable()) {
    SetEnvironmentVariableW(kVariable, folder.c_str());
}

ScopedControllerFolder::~ScopedControllerFolder() {
    // A null value removes the variable, which restores the state of having been unset.
    SetEnvironmentVariableW(kVariable, previous_ ? previous_->c_str() : nullptr);
}

void TemporaryControllerFolder::Write(const std::string& address, const std::string& description) {
    folder_.Write(Widen(address) + L".xml", description);
}

int32_t ScopedServer::Open(const std::string& address) {
    // Closes a session still held, so that its handle is not overwritten and lost.
    Close();
    return qeRPC_OpenECATServer(static_cast<uint32_t>(address.size()), address.c_str(), &handle_);
}

void ScopedServer::Close() {
    if (handle_ != 0) {
        qeRPC_CloseECATServer(handle_);
        handle_ = 0;
    }
}

PropertyValueRecord ValueRecord() {
    PropertyValueRecord record{};
    record.tag = kQeValueTagU32;
    return record;
}

SearchNameRecord NameRecord(const std::string& masterName, const std::string& slaveName) {
    SearchNameRecord record{};
    std::memcpy(record.masterName, masterName.c_str(), masterName.size() + 1);
    std::memcpy(record.slaveName, slaveName.c_str(), slaveName.size() + 1);
    return record;
}

} // namespace rpctest

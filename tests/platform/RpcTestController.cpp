#include "RpcTestController.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <stdexcept>

namespace rpctest {

namespace {

constexpr wchar_t kVariable[] = L"QXECATRPC_CONTROLLER_DIR";

std::optional<std::wstring> ReadVariable() {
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
    SetEnvironmentVariableW(kVariable, previous_ ? previous_->c_str() : nullptr);
}

TemporaryControllerFolder::TemporaryControllerFolder() {
    wchar_t temporary[MAX_PATH + 1] = {};
    const DWORD length = GetTempPathW(MAX_PATH + 1, temporary);
    if (length == 0 || length > MAX_PATH) {
        throw std::runtime_error("no temporary folder");
    }
    static unsigned counter = 0;
    folder_ = std::wstring(temporary) + L"rpc-controllers-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
              std::to_wstring(++counter);
    if (!CreateDirectoryW(folder_.c_str(), nullptr)) {
        throw std::runtime_error("the controller folder cannot be made");
    }
    setting_.emplace(folder_);
}

TemporaryControllerFolder::~TemporaryControllerFolder() {
    setting_.reset();
    for (const std::wstring& file : files_) {
        DeleteFileW(file.c_str());
    }
    RemoveDirectoryW(folder_.c_str());
}

void TemporaryControllerFolder::Write(const std::string& address, const std::string& description) {
    const std::wstring path = folder_ + L"\\" + Widen(address) + L".xml";
    const HANDLE created =
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, created);
    const std::unique_ptr<void, decltype(&CloseHandle)> file(created, &CloseHandle);
    files_.push_back(path);
    DWORD written = 0;
    ASSERT_TRUE(
        WriteFile(file.get(), description.data(), static_cast<DWORD>(description.size()), &written, nullptr));
    ASSERT_EQ(description.size(), written);
}

int32_t ScopedServer::Open(const std::string& address) {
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

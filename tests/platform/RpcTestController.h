// Test helpers for the RPC client library: where its controller descriptions come from, and
// a session that closes itself.
#pragma once

#include "support/TemporaryFolder.h"

#include <rpc/EcatRpcClient.h>

#include <optional>
#include <string>

namespace rpctest {

// Points the library's controller folder at a folder for the lifetime of the object and
// restores the variable as it was afterwards.
class ScopedControllerFolder {
public:
    // The fixtures beside the tests.
    ScopedControllerFolder();
    // folder: where descriptions are looked up.
    explicit ScopedControllerFolder(const std::wstring& folder);
    ScopedControllerFolder(const ScopedControllerFolder&) = delete;
    ScopedControllerFolder& operator=(const ScopedControllerFolder&) = delete;
    ~ScopedControllerFolder();

private:
    std::optional<std::wstring> previous_;
};

// A fresh folder in the temporary folder, the controller folder while the object lives;
// descriptions written into it are removed with it.
class TemporaryControllerFolder {
public:
    // Writes "<address>.xml" with the UTF-8 text.
    void Write(const std::string& address, const std::string& description);

private:
    paxum::test::TemporaryFolder folder_;
    ScopedControllerFolder setting_{folder_.Path()};
};

// One session, closed when the object goes.
class ScopedServer {
public:
    ScopedServer() = default;
    ScopedServer(const ScopedServer&) = delete;
    ScopedServer& operator=(const ScopedServer&) = delete;
    ~ScopedServer() { Close(); }

    // qeRPC_OpenECATServer with the address' length (without its NUL).
    int32_t Open(const std::string& address);
    void Close();
    ECATServerHandle Handle() const { return handle_; }

private:
    ECATServerHandle handle_ = 0;
};

// A value record as callers prepare it.
PropertyValueRecord ValueRecord();

// A name record holding the two names.
SearchNameRecord NameRecord(const std::string& masterName, const std::string& slaveName = {});

// The 852 bytes that the module and PDO calls pass on; the library does not read them.
struct ProfileBlock {
    unsigned char bytes[kQeSlaveProfileRecordSize] = {};
};

} // namespace rpctest

/*
 * Opens and closes controller sessions for the exported server calls. Opening turns the address
 * into a description path, reads and parses that file, and gives the new session to the
 * SessionTable, whose handle goes back to the caller. An address without a path or an unreadable
 * file counts as an unreachable server, while a file that is too large or does not parse is a
 * server fault and is also written to the debugger output.
 */
#include "ControllerDescriptionReader.h"
#include "ControllerFolder.h"
#include "RpcCallGuard.h"
#include "SessionTable.h"

#include <rpc/EcatRpcClient.h>

#include <windows.h>

#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace {

// A description that cannot be read is a broken fixture; say where, for whoever debugs it.
void ReportDescriptionError(const std::wstring& path, const qxecatrpc::DescriptionReadResult& read) {
    // The path is wide and the error text narrow, so the message goes out in two calls; only the
    // second ends the line.
    const std::wstring where = L"qxecatrpcclt: " + path + L" line " + std::to_wstring(read.line) + L": ";
    OutputDebugStringW(where.c_str());
    const std::string why = read.error + "\n";
    OutputDebugStringA(why.c_str());
}

} // namespace

extern "C" {

int32_t QE_RPC_CALL qeRPC_OpenECATServer(uint32_t addressLength, const char* address,
                                         ECATServerHandle* handle) try {
    if (handle == nullptr) {
        return kQeRpcInvalidArgument;
    }
    *handle = 0;
    if (address == nullptr) {
        return kQeRpcInvalidArgument;
    }
    // The length is an upper bound: the text ends at the first NUL or after addressLength
    // characters, so an unterminated address is not read beyond it.
    const std::string_view text(address, strnlen(address, addressLength));
    const std::optional<std::wstring> path = qxecatrpc::ControllerDescriptionPath(text);
    if (!path) {
        return kQeRpcServerUnreachable;
    }
    const qxecatrpc::DescriptionFileBytes file = qxecatrpc::ReadDescriptionFile(*path);
    if (file.outcome == qxecatrpc::DescriptionFileBytes::Outcome::Unreadable) {
        return kQeRpcServerUnreachable;
    }
    if (file.outcome == qxecatrpc::DescriptionFileBytes::Outcome::TooLarge) {
        OutputDebugStringW((L"qxecatrpcclt: " + *path + L" is larger than a description may be\n").c_str());
        return kQeRpcServerFault;
    }
    qxecatrpc::DescriptionReadResult read = qxecatrpc::ReadControllerDescription(file.bytes);
    if (!read.description) {
        ReportDescriptionError(*path, read);
        return kQeRpcServerFault;
    }
    *handle = qxecatrpc::SessionTable::Instance().Add(
        std::make_unique<qxecatrpc::ControllerSession>(std::move(*read.description)));
    return kQeRpcOk;
}
// The handle was zeroed before any work, so a caller whose open ends here holds 0 and not a stale
// value.
QE_RPC_CATCH_RETURN()

int32_t QE_RPC_CALL qeRPC_CloseECATServer(ECATServerHandle server) try {
    return qxecatrpc::SessionTable::Instance().Remove(server);
}
QE_RPC_CATCH_RETURN()

} // extern "C"

/*
 * Answers two remote adapter calls from the controller description that belongs to a server
 * handle. Both hand the server, their function identifier and a lambda to SessionTable::Call; the
 * lambda checks the caller's pointers and fills in the reply. The bodies are function try blocks
 * whose handlers come from QE_RPC_CATCH_RETURN.
 */
#include "ListReply.h"
#include "RpcCallGuard.h"
#include "SessionTable.h"

#include <rpc/EcatRpcClient.h>

#include <cstring>

using qxecatrpc::ControllerDescription;
using qxecatrpc::RpcFunction;
using qxecatrpc::SessionTable;

extern "C" {

int32_t QE_RPC_CALL remote_qeAdapter_EnumAdapterMasterIDs(ECATServerHandle server, uint32_t capacity,
                                                          uint32_t* ids, uint32_t* count) try {
    return SessionTable::Instance().Call(
        server, RpcFunction::AdapterEnumAdapterMasterIDs, count,
        [&](const ControllerDescription& controller) {
            if (!qxecatrpc::ListArgumentsValid(capacity, ids != nullptr, count)) {
                return kQeRpcInvalidArgument;
            }
            // ReplyList gets the full number of adapters beside the capacity. The writer uses one
            // index for both arrays, so ids keep the order of the description.
            return qxecatrpc::ReplyList(controller.adapters.size(), capacity, count,
                                        [&](size_t index) { ids[index] = controller.adapters[index].id; });
        });
}
QE_RPC_CATCH_RETURN()

int32_t QE_RPC_CALL remote_qeAdapter_GetAdapterInfo(ECATServerHandle server, uint32_t adapterId,
                                                    AdapterInfoRecord* record) try {
    return SessionTable::Instance().Call(
        server, RpcFunction::AdapterGetAdapterInfo, nullptr, [&](const ControllerDescription& controller) {
            // Checked before the lookup, so a null record is an invalid argument even when the
            // adapter is unknown.
            if (record == nullptr) {
                return kQeRpcInvalidArgument;
            }
            const qxecatrpc::AdapterEntry* adapter = controller.FindAdapter(adapterId);
            if (adapter == nullptr) {
                return kQeRpcNotFound;
            }
            // Clearing the record first supplies the NUL after the name, since copy writes none.
            std::memset(record, 0, sizeof(*record));
            // The reader refused names that do not fit with their NUL.
            adapter->name.copy(record->name, adapter->name.size());
            record->adapterIndex = adapter->adapterIndex;
            return kQeRpcOk;
        });
}
QE_RPC_CATCH_RETURN()

} // extern "C"

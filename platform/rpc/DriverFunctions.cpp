/*
 * Answers the driver-level remote calls, which list the masters and find a master or slave by
 * name, from a controller description. Each entry point gives SessionTable::Call the server
 * handle, its RpcFunction and a lambda that receives the description, checks the arguments and
 * writes the reply. Each body is a function try block closed by QE_RPC_CATCH_RETURN, so the macro
 * has to stay directly after the body.
 */
#include "ListReply.h"
#include "RpcCallGuard.h"
#include "SearchNames.h"
#include "SessionTable.h"

#include <rpc/EcatRpcClient.h>

using qxecatrpc::ControllerDescription;
using qxecatrpc::RpcFunction;
using qxecatrpc::SessionTable;

extern "C" {

int32_t QE_RPC_CALL remote_qeDriver_EnumMaster(ECATServerHandle server, uint32_t capacity, uint32_t* ids,
                                               uint32_t* count) try {
    return SessionTable::Instance().Call(
        server, RpcFunction::DriverEnumMaster, count, [&](const ControllerDescription& controller) {
            // Has to come before ReplyList, which writes through count and ids unchecked. Capacity
            // 0 with null ids is a valid way to ask for the size alone: with 3 masters it returns
            // kQeRpcOk and count 3, while capacity 2 fills two ids, still sets count to 3 and
            // returns kQeRpcBufferTooSmall.
            if (!qxecatrpc::ListArgumentsValid(capacity, ids != nullptr, count)) {
                return kQeRpcInvalidArgument;
            }
            return qxecatrpc::ReplyList(controller.masters.size(), capacity, count,
                                        [&](size_t index) { ids[index] = controller.masters[index].id; });
        });
}
QE_RPC_CATCH_RETURN()

int32_t QE_RPC_CALL remote_qeDriver_SearchMaster(ECATServerHandle server, const SearchNameRecord* names,
                                                 uint32_t* masterId) try {
    return SessionTable::Instance().Call(
        server, RpcFunction::DriverSearchMaster, nullptr, [&](const ControllerDescription& controller) {
            // masterId is written only on success; the lambda leaves it untouched on each error
            // path. The call has no list to report, hence the null count passed above.
            if (names == nullptr || masterId == nullptr) {
                return kQeRpcInvalidArgument;
            }
            const std::optional<std::string> masterName = qxecatrpc::SearchName(names->masterName);
            if (!masterName) {
                return kQeRpcInvalidArgument;
            }
            const qxecatrpc::MasterEntry* master = controller.FindMasterByName(*masterName);
            if (master == nullptr) {
                return kQeRpcNotFound;
            }
            *masterId = master->id;
            return kQeRpcOk;
        });
}
QE_RPC_CATCH_RETURN()

int32_t QE_RPC_CALL remote_qeDriver_SearchSlave(ECATServerHandle server, const SearchNameRecord* names,
                                                uint32_t* slaveId) try {
    return SessionTable::Instance().Call(
        server, RpcFunction::DriverSearchSlave, nullptr, [&](const ControllerDescription& controller) {
            if (names == nullptr || slaveId == nullptr) {
                return kQeRpcInvalidArgument;
            }
            const std::optional<std::string> masterName = qxecatrpc::SearchName(names->masterName);
            const std::optional<std::string> slaveName = qxecatrpc::SearchName(names->slaveName);
            // Both names must be readable before anything is looked up, so a bad slave name is an
            // invalid argument even when the master does not exist.
            if (!masterName || !slaveName) {
                return kQeRpcInvalidArgument;
            }
            const qxecatrpc::MasterEntry* master = controller.FindMasterByName(*masterName);
            // Only added slaves of the named master are searched. An unknown master and an unknown
            // slave both end in kQeRpcNotFound, so the caller cannot tell them apart.
            const qxecatrpc::SlaveEntry* slave = master ? master->FindAddedSlaveByName(*slaveName) : nullptr;
            if (slave == nullptr) {
                return kQeRpcNotFound;
            }
            *slaveId = slave->id;
            return kQeRpcOk;
        });
}
QE_RPC_CATCH_RETURN()

} // extern "C"

/*
 * Answers the slave property call: under the session table's lock it looks the slave up among the
 * description's added slaves and lets ReplyProperty fill the record, which a due fault leaves
 * untouched.
 */
#include "PropertyReply.h"
#include "RpcCallGuard.h"
#include "SessionTable.h"

#include <rpc/EcatRpcClient.h>

using qxecatrpc::ControllerDescription;
using qxecatrpc::RpcFunction;
using qxecatrpc::SessionTable;

extern "C" {

int32_t QE_RPC_CALL remote_qeSlave_GetProperty(ECATServerHandle server, uint32_t slaveId, uint32_t propertyId,
                                               PropertyValueRecord* value) try {
    return SessionTable::Instance().Call(
        server, RpcFunction::SlaveGetProperty, nullptr, [&](const ControllerDescription& controller) {
            return qxecatrpc::ReplyProperty(value, controller.FindAddedSlave(slaveId), propertyId);
        });
}
QE_RPC_CATCH_RETURN()

} // extern "C"

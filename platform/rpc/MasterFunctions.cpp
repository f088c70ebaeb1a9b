/*
 * Answers the remote calls about one master: its properties, its slaves, and the modules and PDO
 * records of a slave at a given position. Each goes through SessionTable::Call with a lambda that
 * works on the controller description, and the list calls share one order: check the arguments,
 * find the master or slave, then let ReplyList fill the caller's buffers and set the count. Slaves
 * are addressed here by position, through FindSlaveAt, while EnumAddedSlaves hands out ids; the
 * two are not interchangeable.
 */
#include "ListReply.h"
#include "PropertyReply.h"
#include "RpcCallGuard.h"
#include "SessionTable.h"

#include <rpc/EcatRpcClient.h>

#include <vector>

using qxecatrpc::ControllerDescription;
using qxecatrpc::DetectionMode;
using qxecatrpc::MasterEntry;
using qxecatrpc::RpcFunction;
using qxecatrpc::SessionTable;
using qxecatrpc::SlaveEntry;

namespace {

// The slave at the position of the master's segment, or the code that says why there is none.
int32_t FindSlaveAt(const ControllerDescription& controller, uint32_t masterId, uint32_t position,
                    const SlaveEntry*& slave) {
    // slave is assigned on both outcomes and is null exactly when the result is kQeRpcNotFound,
    // whether the master is unknown or the position holds no slave. Callers may use it only after
    // kQeRpcOk.
    const MasterEntry* master = controller.FindMaster(masterId);
    slave = master ? master->SlaveAt(position) : nullptr;
    return slave ? kQeRpcOk : kQeRpcNotFound;
}

// Shared body of the two module detection calls, which differ only in the function they are
// counted as and in the mode that picks the slave's module list.
int32_t DetectModules(ECATServerHandle server, RpcFunction function, DetectionMode mode, uint32_t masterId,
                      uint32_t position, uint32_t capacity, const void* profileRecord, uint32_t* count,
                      DetectedModuleRecord* records, uint16_t* slots) {
    return SessionTable::Instance().Call(
        server, function, count, [&](const ControllerDescription& controller) {
            // profileRecord must be given, but its content is not read here. records and slots
            // count as one buffer: with a capacity above 0 both are needed. These checks come
            // before the lookup, so a bad argument is reported even for an unknown master.
            if (profileRecord == nullptr ||
                !qxecatrpc::ListArgumentsValid(capacity, records != nullptr && slots != nullptr, count)) {
                return kQeRpcInvalidArgument;
            }
            const SlaveEntry* slave = nullptr;
            if (const int32_t found = FindSlaveAt(controller, masterId, position, slave); found != kQeRpcOk) {
                return found;
            }
            const std::vector<qxecatrpc::ModuleEntry>& modules = slave->Modules(mode);
            // The two arrays run in parallel: records[n] and slots[n] describe the same module,
            // and capacity is the length of each. With 5 modules and capacity 4, four pairs are
            // written, count becomes 5 and the result is kQeRpcBufferTooSmall.
            return qxecatrpc::ReplyList(modules.size(), capacity, count, [&](size_t index) {
                records[index] = modules[index].identity;
                slots[index] = modules[index].slot;
            });
        });
}

} // namespace

extern "C" {

int32_t QE_RPC_CALL remote_qeMaster_GetProperty(ECATServerHandle server, uint32_t masterId,
                                                uint32_t propertyId, PropertyValueRecord* value) try {
    return SessionTable::Instance().Call(
        server, RpcFunction::MasterGetProperty, nullptr, [&](const ControllerDescription& controller) {
            // Neither value nor the result of FindMaster is checked here; both go to ReplyProperty
            // as they are, and the master may be null.
            return qxecatrpc::ReplyProperty(value, controller.FindMaster(masterId), propertyId);
        });
}
QE_RPC_CATCH_RETURN()

int32_t QE_RPC_CALL remote_qeMaster_EnumSlaves(ECATServerHandle server, uint32_t masterId, uint32_t capacity,
                                               SlaveIdRecord* records, uint32_t* count) try {
    return SessionTable::Instance().Call(
        server, RpcFunction::MasterEnumSlaves, count, [&](const ControllerDescription& controller) {
            if (!qxecatrpc::ListArgumentsValid(capacity, records != nullptr, count)) {
                return kQeRpcInvalidArgument;
            }
            const MasterEntry* master = controller.FindMaster(masterId);
            if (master == nullptr) {
                return kQeRpcNotFound;
            }
            // Lists every slave of the master, added or not, as identity records, so the count can
            // be larger than the one EnumAddedSlaves gives for the same master.
            return qxecatrpc::ReplyList(master->slaves.size(), capacity, count, [&](size_t index) {
                records[index] = master->slaves[index].identity;
            });
        });
}
QE_RPC_CATCH_RETURN()

int32_t QE_RPC_CALL remote_qeMaster_EnumAddedSlaves(ECATServerHandle server, uint32_t masterId,
                                                    uint32_t capacity, uint32_t* slaveIds,
                                                    uint32_t* count) try {
    return SessionTable::Instance().Call(
        server, RpcFunction::MasterEnumAddedSlaves, count, [&](const ControllerDescription& controller) {
            if (!qxecatrpc::ListArgumentsValid(capacity, slaveIds != nullptr, count)) {
                return kQeRpcInvalidArgument;
            }
            const MasterEntry* master = controller.FindMaster(masterId);
            if (master == nullptr) {
                return kQeRpcNotFound;
            }
            // The ids are gathered first because ReplyList needs the final size for the count and
            // the capacity check. With slaves 1, 2 and 3 of which 2 is not added, the reply is ids
            // 1 and 3 with count 2, so an index in this list is not an index into master->slaves.
            std::vector<uint32_t> added;
            for (const SlaveEntry& slave : master->slaves) {
                if (slave.added) {
                    added.push_back(slave.id);
                }
            }
            return qxecatrpc::ReplyList(added.size(), capacity, count,
                                        [&](size_t index) { slaveIds[index] = added[index]; });
        });
}
QE_RPC_CATCH_RETURN()

int32_t QE_RPC_CALL remote_qeMaster_DetectSlaveModules(ECATServerHandle server, uint32_t masterId,
                                                       uint32_t position, uint32_t capacity,
                                                       const void* profileRecord, uint32_t* count,
                                                       DetectedModuleRecord* records, uint16_t* slots) try {
    return DetectModules(server, RpcFunction::MasterDetectSlaveModules, DetectionMode::Normal, masterId,
                         position, capacity, profileRecord, count, records, slots);
}
QE_RPC_CATCH_RETURN()

int32_t QE_RPC_CALL remote_qeMaster_DetectSlaveModulesInFPGAMode(ECATServerHandle server, uint32_t masterId,
                                                                 uint32_t position, uint32_t capacity,
                                                                 const void* profileRecord, uint32_t* count,
                                                                 DetectedModuleRecord* records,
                                                                 uint16_t* slots) try {
    // Takes the same path as the normal call but reads the module list kept for
    // DetectionMode::Fpga, and faults declared for one of the two functions do not count calls to
    // the other.
    return DetectModules(server, RpcFunction::MasterDetectSlaveModulesInFPGAMode, DetectionMode::Fpga,
                         masterId, position, capacity, profileRecord, count, records, slots);
}
QE_RPC_CATCH_RETURN()

int32_t QE_RPC_CALL remote_qeMaster_UploadSlavePDOFromQXFPGASlave(ECATServerHandle server, uint32_t masterId,
                                                                  uint32_t position, uint32_t capacity,
                                                                  const void* profileRecord,
                                                                  ChassisPDORecord* records,
                                                                  uint32_t* count) try {
    return SessionTable::Instance().Call(
        server, RpcFunction::MasterUploadSlavePDOFromQXFPGASlave, count,
        [&](const ControllerDescription& controller) {
            // As in DetectModules, profileRecord only has to be there; the reply comes wholly from
            // the description.
            if (profileRecord == nullptr ||
                !qxecatrpc::ListArgumentsValid(capacity, records != nullptr, count)) {
                return kQeRpcInvalidArgument;
            }
            const SlaveEntry* slave = nullptr;
            if (const int32_t found = FindSlaveAt(controller, masterId, position, slave); found != kQeRpcOk) {
                return found;
            }
            // A slave without chassisPdos is not an error: the reply is kQeRpcOk with count 0,
            // unlike a position with no slave, which gives kQeRpcNotFound.
            return qxecatrpc::ReplyList(slave->chassisPdos.size(), capacity, count,
                                        [&](size_t index) { records[index] = slave->chassisPdos[index]; });
        });
}
QE_RPC_CATCH_RETURN()

} // extern "C"

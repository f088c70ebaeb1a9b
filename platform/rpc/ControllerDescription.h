// What a simulated controller holds: its adapters, its masters with their segments, and the
// faults its server is to show. Built once by the description reader, read-only afterwards.
#pragma once

#include "RpcFunction.h"

#include <rpc/EcatRpcClient.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qxecatrpc {

struct PropertyEntry {
    uint32_t id;
    uint32_t value;
};

struct ModuleEntry {
    DetectedModuleRecord identity;
    uint16_t slot;
};

enum class DetectionMode { Normal = 0, Fpga = 1 };

struct SlaveEntry {
    uint32_t id;
    std::string name; // UTF-8
    SlaveIdRecord identity;
    uint32_t position; // index on the master's segment
    bool added;        // part of the master's configuration on the server
    std::vector<PropertyEntry> properties;
    std::vector<ModuleEntry> modules[2]; // by DetectionMode
    std::vector<ChassisPDORecord> chassisPdos;

    // The value of a property; nothing when the slave has no such property.
    std::optional<uint32_t> Property(uint32_t propertyId) const;
    const std::vector<ModuleEntry>& Modules(DetectionMode mode) const;
};

struct MasterEntry {
    uint32_t id;
    std::string name; // UTF-8
    uint32_t adapterIndex;
    uint32_t redundancyAdapterIndex; // kQeNoRedundancyAdapter without one
    std::vector<PropertyEntry> properties;
    std::vector<SlaveEntry> slaves; // in position order

    std::optional<uint32_t> Property(uint32_t propertyId) const;
    const SlaveEntry* SlaveAt(uint32_t position) const;
    // Only slaves added to the configuration have a server object that can be searched.
    const SlaveEntry* FindAddedSlaveByName(const std::string& name) const;
};

struct AdapterEntry {
    uint32_t id;
    std::string name; // in the ANSI code page, as the adapter record carries it
    uint32_t adapterIndex;
};

// A call that answers other than the description says. The fault counts the calls of its
// function (of every remote function when none is given) on one session: the first `after`
// answer normally, the next `times` (all when not given) answer the fault.
struct FaultDeclaration {
    std::optional<RpcFunction> function;
    uint32_t after;
    std::optional<uint32_t> times;
    // With drop the call breaks the session: it and every later call answer
    // kQeRpcConnectionLost. Otherwise the call answers code; a count, when given, is the
    // count it reports (a failing call then writes only the count; a succeeding one answers
    // as usual and reports this count instead of its own).
    int32_t code;
    std::optional<uint32_t> count;
    bool drop;
};

class ControllerDescription {
public:
    std::vector<AdapterEntry> adapters;
    std::vector<MasterEntry> masters;
    std::vector<FaultDeclaration> faults;

    const AdapterEntry* FindAdapter(uint32_t id) const;
    const MasterEntry* FindMaster(uint32_t id) const;
    const MasterEntry* FindMasterByName(const std::string& name) const;
    // Only slaves added to a master's configuration are server objects with an id.
    const SlaveEntry* FindAddedSlave(uint32_t id) const;
};

} // namespace qxecatrpc

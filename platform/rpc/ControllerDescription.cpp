/*
 * Looks things up in a controller description: properties by id, slaves by position, and adapters,
 * masters and slaves by id or name. The searches run from the front and return the first match, or
 * null or an empty optional when there is none. Returned pointers lead into the description's own
 * vectors, so they hold while it lives unchanged.
 */
#include "ControllerDescription.h"

namespace qxecatrpc {

namespace {

std::optional<uint32_t> FindProperty(const std::vector<PropertyEntry>& properties, uint32_t propertyId) {
    for (const PropertyEntry& property : properties) {
        if (property.id == propertyId) {
            return property.value;
        }
    }
    return std::nullopt;
}

} // namespace

// Built-in ids are answered from the identity and position, and other ids go to the declared list.
// The description reader calls this before it adds a property and refuses an id that already has a
// value, so no declared entry is hidden by a built-in one.
std::optional<uint32_t> SlaveEntry::Property(uint32_t propertyId) const {
    switch (propertyId) {
    case kQeSlavePropertyVendorId:
        return identity.vendorId;
    case kQeSlavePropertyProductCode:
        return identity.productCode;
    case kQeSlavePropertyRevisionNumber:
        return identity.revisionNumber;
    case kQeSlavePropertySerialNumber:
        return identity.serialNumber;
    case kQeSlavePropertyPositionAddress:
        return position;
    default:
        return FindProperty(properties, propertyId);
    }
}

// The enum value is the array index: Normal is 0 and Fpga is 1.
const std::vector<ModuleEntry>& SlaveEntry::Modules(DetectionMode mode) const {
    return modules[static_cast<int>(mode)];
}

std::optional<uint32_t> MasterEntry::Property(uint32_t propertyId) const {
    switch (propertyId) {
    case kQeMasterPropertyAdapterIndex:
        return adapterIndex;
    // Without a redundancy adapter this answers kQeNoRedundancyAdapter, not an empty optional.
    case kQeMasterPropertyRedundancyAdapterIndex:
        return redundancyAdapterIndex;
    default:
        return FindProperty(properties, propertyId);
    }
}

// Relies on slaves being stored in position order, added or not. With 3 slaves, position 2 is the
// last and position 3 gives null.
const SlaveEntry* MasterEntry::SlaveAt(uint32_t position) const {
    return position < slaves.size() ? &slaves[position] : nullptr;
}

const SlaveEntry* MasterEntry::FindAddedSlaveByName(const std::string& slaveName) const {
    for (const SlaveEntry& slave : slaves) {
        if (slave.added && slave.name == slaveName) {
            return &slave;
        }
    }
    return nullptr;
}

const AdapterEntry* ControllerDescription::FindAdapter(uint32_t id) const {
    for (const AdapterEntry& adapter : adapters) {
        if (adapter.id == id) {
            return &adapter;
        }
    }
    return nullptr;
}

const MasterEntry* ControllerDescription::FindMaster(uint32_t id) const {
    for (const MasterEntry& master : masters) {
        if (master.id == id) {
            return &master;
        }
    }
    return nullptr;
}

const MasterEntry* ControllerDescription::FindMasterByName(const std::string& masterName) const {
    for (const MasterEntry& master : masters) {
        if (master.name == masterName) {
            return &master;
        }
    }
    return nullptr;
}

const SlaveEntry* ControllerDescription::FindAddedSlave(uint32_t id) const {
    for (const MasterEntry& master : masters) {
        // The reader keeps slave ids unique across masters, so at most one slave can match.
        for (const SlaveEntry& slave : master.slaves) {
            if (slave.added && slave.id == id) {
                return &slave;
            }
        }
    }
    return nullptr;
}

} // namespace qxecatrpc

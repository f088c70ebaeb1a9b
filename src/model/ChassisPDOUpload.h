#pragma once

#include <ddm/DeviceDescriptionManager.h>
#include <rpc/EcatRpcClient.h>

#include <cstdint>
#include <vector>

namespace qx::ecat::configurator::logic {

// The process-data records of the expansion chassis at the position on the master's segment.
// The first call offers room for 255 records; a server that answers that it needs more
// (0x80054530 with the count) is asked once more with that room. records becomes what the last
// call filled, never more than its room: 0, or the server's failure (records then empty).
// Throws std::bad_alloc.
std::int32_t UploadChassisPDORecords(ECATServerHandle server, std::uint32_t masterId, std::uint16_t position,
                                     const SlaveProfileRecord& profileRecord,
                                     std::vector<ChassisPDORecord>& records);

} // namespace qx::ecat::configurator::logic

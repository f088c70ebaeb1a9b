/*
 * Fetches the records into a local buffer, repeats the call once if the server asks for more room,
 * and hands the records over only after success.
 */
#include "model/ChassisPDOUpload.h"

#include "model/LogicResult.h"
#include "model/RecordBuffer.h"

#include <algorithm>

namespace qx::ecat::configurator::logic {

namespace {

constexpr std::uint32_t kFirstRoom = 255;

} // namespace

std::int32_t UploadChassisPDORecords(ECATServerHandle server, std::uint32_t masterId, std::uint16_t position,
                                     const SlaveProfileRecord& profileRecord,
                                     std::vector<ChassisPDORecord>& records) {
    records.clear();
    std::vector<ChassisPDORecord> buffer = MakeRecordBuffer<ChassisPDORecord>(kFirstRoom);
    std::uint32_t count = 0;
    std::uint32_t room = static_cast<std::uint32_t>(buffer.size());
    std::int32_t result = remote_qeMaster_UploadSlavePDOFromQXFPGASlave(server, masterId, position, room,
                                                                        &profileRecord, buffer.data(), &count);
    // On this answer count holds the number of records needed, so it sizes the second buffer and
    // is then cleared for the next call. There is no loop: if the second call also finds too
    // little room, that answer goes to the caller.
    if (result == kQeRpcBufferTooSmall) {
        buffer = MakeRecordBuffer<ChassisPDORecord>(count);
        room = count;
        count = 0;
        result = remote_qeMaster_UploadSlavePDOFromQXFPGASlave(server, masterId, position, room, &profileRecord,
                                                               buffer.data(), &count);
    }
    if (result == LogicOk) {
        // Cuts off the entries that weren't filled: with room for 255 and a count of 12, 12
        // remain. The limit keeps resize from adding blank records when count exceeds the room.
        buffer.resize(std::min(count, room));
        records.swap(buffer);
    }
    return result;
}

} // namespace qx::ecat::configurator::logic

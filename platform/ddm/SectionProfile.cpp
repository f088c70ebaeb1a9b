/*
 * Answers the calls on one section of a slave or module straight from the parsed description. The
 * kind given at construction decides which calls apply; the others return kDDInvalidArgument. The
 * unit and the device are only referenced, and the shared file_ keeps the description alive, even
 * after the profile that made the section is released. Init commands and PDO groups are copied
 * into caller records through ReplyList, while each PDO is handed out as an object.
 */
#include "SectionProfile.h"

#include "DdmCallGuard.h"
#include "EsiNumber.h"
#include "ListReply.h"
#include "PdoProfile.h"
#include "PropertyValue.h"

#include <cstring>
#include <string>

namespace qxecatddm {

// The unit and the device must lie inside the given file, because nothing else keeps them alive.
// The kind here is the section's; GetObjectKind reports kDDObjectSection for every section.
SectionProfile::SectionProfile(uint32_t kind, std::shared_ptr<const EsiDescription> file, const EsiUnit& unit,
                               const EsiDevice* device) noexcept
    : ProfileObject(kDDObjectSection), section_(kind), file_(std::move(file)), unit_(unit), device_(device) {}

int32_t QX_DDM_CALL SectionProfile::GetProperty(uint32_t, uint32_t, const uint32_t*, uint32_t*, uint32_t*,
                                                void*) noexcept {
    return kDDUnknownProperty;
}

// Null stands for a wrong section as well as for an unknown list kind, so callers need a single
// check. An empty list is not null.
const std::vector<EsiPdo>* SectionProfile::PdoList(uint32_t listKind) const noexcept {
    if (section_ != kDDSectionPdos) {
        return nullptr;
    }
    return listKind == kDDPdoListTx ? &unit_.txPdos : listKind == kDDPdoListRx ? &unit_.rxPdos : nullptr;
}

int32_t QX_DDM_CALL SectionProfile::GetPdoCount(uint32_t listKind, uint32_t* count) noexcept {
    const std::vector<EsiPdo>* list = PdoList(listKind);
    if (list == nullptr || count == nullptr) {
        return kDDInvalidArgument;
    }
    *count = static_cast<uint32_t>(list->size());
    return kDDOk;
}

int32_t QX_DDM_CALL SectionProfile::GetPdo(uint32_t index, uint32_t listKind, DeviceProfile** pdo) noexcept try {
    const std::vector<EsiPdo>* list = PdoList(listKind);
    if (list == nullptr || pdo == nullptr) {
        return kDDInvalidArgument;
    }
    *pdo = nullptr;
    // The out pointer is already null here, so a caller that runs past the end does not keep a
    // stale object.
    if (index >= list->size()) {
        return kDDNotFound;
    }
    *pdo = new PdoProfile(file_, (*list)[index]);
    return kDDOk;
} QX_DDM_CATCH_RETURN()

int32_t QX_DDM_CALL SectionProfile::GetInitCommands(uint32_t capacity, ProfileInitCommandRecord* buffer,
                                                    uint32_t* count) noexcept {
    if (section_ != kDDSectionInitCommands) {
        return kDDInvalidArgument;
    }
    const std::vector<EsiInitCommand>& commands = unit_.initCommands;
    return ReplyList(static_cast<uint32_t>(commands.size()), capacity, buffer, count,
                     [&](uint32_t i, ProfileInitCommandRecord& record) {
                         const EsiInitCommand& command = commands[i];
                         // FillText writes nothing behind the NUL, so the rest of each text field
                         // would otherwise keep old bytes.
                         std::memset(&record, 0, sizeof record);
                         FillText(record.data, command.data);
                         FillText(record.comment, command.comment);
                         record.transition = command.transition;
                         record.objectIndex = command.index;
                         record.objectSubIndex = command.subIndex;
                         record.dependsOnSlot = command.dependsOnSlot;
                     });
}

int32_t QX_DDM_CALL SectionProfile::GetModulePdoGroups(uint32_t capacity, ModulePdoGroupRecord* buffer,
                                                       uint32_t* count) noexcept {
    if (section_ != kDDSectionSlots) {
        return kDDInvalidArgument;
    }
    // The device is not null here, since UnitProfile::GetSection makes a slots section only for a
    // device.
    const std::vector<EsiModulePdoGroup>& groups = device_->slots.modulePdoGroups;
    return ReplyList(static_cast<uint32_t>(groups.size()), capacity, buffer, count,
                     [&](uint32_t i, ModulePdoGroupRecord& record) {
                         record.alignment = groups[i].alignment;
                         record.rxPdo = groups[i].rxPdo;
                         record.txPdo = groups[i].txPdo;
                     });
}

int32_t QX_DDM_CALL SectionProfile::GetModuleSlotIncrements(const wchar_t* slotRule,
                                                            ModuleSlotIncrements* increments) noexcept try {
    std::wstring_view rule;
    if (section_ != kDDSectionSlots || increments == nullptr || !ReadText(slotRule, 1024, rule)) {
        return kDDInvalidArgument;
    }
    std::string narrow;
    for (const wchar_t c : rule) {
        // Refusing characters above 0x7F keeps the narrowing cast free of loss.
        if (c > 0x7F) {
            return kDDNotFound;
        }
        narrow.push_back(static_cast<char>(c));
    }
    const std::optional<uint32_t> ident = ParseEsiNumber(narrow);
    // Text that is no number counts as an ident that was not found, not as a bad argument.
    if (!ident) {
        return kDDNotFound;
    }
    const EsiSlots& slots = device_->slots;
    // The first slot that lists the ident wins, even if a later one lists it with other
    // increments. Without a match the caller's structure stays untouched.
    for (const EsiSlot& slot : slots.slots) {
        for (const uint32_t candidate : slot.moduleIdents) {
            if (candidate != *ident) {
                continue;
            }
            increments->slotGroup = static_cast<uint16_t>(slot.slotGroup.value_or(0));
            // A slot's own increment goes before the device-wide one, and presence decides, not
            // value: if the device says 16, a slot without an increment gets 16, but a slot that
            // states 0 keeps 0. The slot group has no device-wide value and falls back to 0.
            increments->slotPdoIncrement = slot.slotPdoIncrement.value_or(slots.slotPdoIncrement);
            increments->slotGroupPdoIncrement = slot.slotGroupPdoIncrement.value_or(slots.slotGroupPdoIncrement);
            increments->slotIndexIncrement = slot.slotIndexIncrement.value_or(slots.slotIndexIncrement);
            increments->slotGroupIndexIncrement =
                slot.slotGroupIndexIncrement.value_or(slots.slotGroupIndexIncrement);
            return kDDOk;
        }
    }
    return kDDNotFound;
} QX_DDM_CATCH_RETURN()

} // namespace qxecatddm

/*
 * Builds the PDO children of a slave or module from its device profile and tracks which of them
 * are assigned to a sync manager. The constructor runs BuildPDOs over the profile's lists; the
 * PDOs later find their own data again through GetPDOSection. Assignments change by SelectPDOs,
 * from a text of indices, or by ApplySelection, back to the profile's defaults. Both pass over
 * fixed assignments and leave change marks, which ClearChangeMarks resets. The checksum works from
 * the assignments as they stand, not from the text that SelectPDOs keeps.
 */
#include "model/CPDOCollectionLogicItem.h"

#include "model/CIOLogicItem.h"
#include "model/CModuleLogicItem.h"
#include "model/CPDOLogicItem.h"
#include "model/CSlaveLogicItem.h"
#include "model/LogicResult.h"
#include "model/OwnerProfile.h"
#include "model/ProfileObjects.h"
#include "model/PropertyText.h"
#include "qx/kfe/NumberConversion.h"

#include <memory>
#include <vector>

namespace qx::ecat::configurator::logic {

using qx::kfe::StringBase;

namespace {

// Shared by GetSelectedPDOIndexText and SelectPDOs. The text is persisted, so another character
// would make texts already stored unreadable to SelectPDOs.
constexpr wchar_t kSelectionSeparator = L':';

} // namespace

CPDOCollectionLogicItem::CPDOCollectionLogicItem(CCommonLogicItem* owner) {
    SetParent(owner);
    // When a status other than LogicOk is already set, nothing is built and that status stands.
    if (GetStatus() == LogicOk) {
        SetStatus(BuildPDOs(true, true));
    }
}

CPDOCollectionLogicItem::~CPDOCollectionLogicItem() = default;

std::int32_t CPDOCollectionLogicItem::AddToChecksum(ChecksumState& state) {
    for (const auto& child : GetChildren()) {
        if (child == nullptr) {
            continue;
        }
        const std::int32_t result = child->AddToChecksum(state);
        if (result != LogicOk) {
            return result;
        }
    }
    // A PDO folds in its I/O entries but not its assignment, so this text is what makes the sum
    // depend on which PDOs are assigned.
    return AddTextToChecksum(GetSelectedPDOIndexText(), state);
}

StringBase<wchar_t> CPDOCollectionLogicItem::GetPath() const {
    const CCommonLogicItem* const owner = GetParent();
    return owner != nullptr ? owner->GetPath() : StringBase<wchar_t>();
}

// The collection keeps nothing between calls: each call asks for the profile again, and so does
// each PDO query that comes through here. The section is reset first, so a profile that is not
// found leaves it empty.
std::int32_t CPDOCollectionLogicItem::GetPDOSection(UniqueProfileSection& section) const {
    section.Reset();
    UniqueProfileObject profile;
    const std::int32_t result = FindOwnerProfile(GetParent(), profile);
    if (result != LogicOk) {
        return result;
    }
    return GetProfileSection(profile, kDDSectionPdos, section);
}

std::int32_t CPDOCollectionLogicItem::BuildPDOs(bool tx, bool rx) {
    UniqueProfileSection section;
    const std::int32_t result = GetPDOSection(section);
    if (result != LogicOk) {
        return result;
    }
    for (const std::uint32_t kind : {static_cast<std::uint32_t>(TxPDOList), static_cast<std::uint32_t>(RxPDOList)}) {
        if ((kind == TxPDOList && !tx) || (kind == RxPDOList && !rx)) {
            continue;
        }
        std::uint32_t count = 0;
        GetSectionPdoCount(section, kind, count);
        for (std::uint32_t index = 0; index < count; ++index) {
            UniqueProfileObject object;
            if (GetSectionPdo(section, index, kind, object) != LogicOk) {
                continue;
            }
            std::uint8_t excluded = 0;
            ReadProfileUInt8(object, kDDPropertyPdoNotBuilt, excluded);
            // Excluded entries and entries that cannot be had still use up their number. With
            // entry 1 of 3 excluded, the children at 0 and 1 carry the list indices 0 and 2, which
            // is why a PDO keeps its list index and not its child position.
            if (excluded != 0) {
                continue;
            }
            // The constructor itself enters the PDO among the children, so ownership may already
            // have passed when it returns. The pointer is released only after IndexOfChild
            // confirms this; a PDO that was not taken is deleted here.
            std::unique_ptr<CPDOLogicItem> pdo(new CPDOLogicItem(index, kind, this));
            if (pdo->GetStatus() < 0) {
                return LogicCreationFailed;
            }
            if (IndexOfChild(pdo.get()) >= 0) {
                // The collection owns it now.
                pdo.release();
            }
        }
    }
    return LogicOk;
}

std::int32_t CPDOCollectionLogicItem::RebuildPDOs(bool tx, bool rx) {
    // Collected first because RemoveChild changes the very list that the loop walks.
    std::vector<CCommonLogicItem*> doomed;
    for (const auto& child : GetChildren()) {
        const auto* const pdo = dynamic_cast<const CPDOLogicItem*>(child.get());
        if (pdo == nullptr) {
            continue;
        }
        const bool isTx = pdo->IsTxPDO();
        if ((tx && isTx) || (rx && !isTx)) {
            doomed.push_back(child.get());
        }
    }
    for (CCommonLogicItem* pdo : doomed) {
        RemoveChild(pdo);
    }
    // The new PDOs start with the profile's default assignment; an earlier selection is lost for
    // them until SelectPDOs runs again.
    return BuildPDOs(tx, rx);
}

StringBase<wchar_t> CPDOCollectionLogicItem::GetSelectedPDOIndexText() const {
    StringBase<wchar_t> text;
    for (const auto& child : GetChildren()) {
        const auto* const pdo = dynamic_cast<const CPDOLogicItem*>(child.get());
        if (pdo != nullptr && pdo->IsAssigned()) {
            text.Append(UInt32PropertyText(pdo->GetPDOIndex()));
            // The separator also follows the last index, because SelectPDOs reads only parts that
            // end in one.
            text.Append(1, kSelectionSeparator);
        }
    }
    return text;
}

std::int32_t CPDOCollectionLogicItem::SelectPDOs(const StringBase<wchar_t>& text) {
    selectionText_ = text;
    for (const auto& child : GetChildren()) {
        auto* const pdo = dynamic_cast<CPDOLogicItem*>(child.get());
        if (pdo == nullptr || pdo->IsAssignmentFixed()) {
            continue;
        }
        // The mark depends on the old assignment, so it is set before the next line clears the
        // sync manager.
        pdo->SetChangeMark(pdo->IsAssigned() ? PDONewlyUnassigned : PDOUnchanged);
        pdo->SetSyncManagerIndex(UnassignedSyncManager);
    }
    const StringBase<wchar_t> parts = text;
    StringBase<wchar_t>::size_type start = 0;
    for (;;) {
        // With "5632:6656:" the separators are found at 4 and 9, giving "5632" and "6656"; the
        // search from 10 finds none and ends the loop.
        const auto end = parts.Find(kSelectionSeparator, start);
        if (end == StringBase<wchar_t>::npos) {
            break;
        }
        const std::uint16_t index = qx::kfe::WStringToUInt16(parts.Substr(start, end - start));
        for (const auto& child : GetChildren()) {
            auto* const pdo = dynamic_cast<CPDOLogicItem*>(child.get());
            if (pdo != nullptr && pdo->GetPDOIndex() == index) {
                // A fixed assignment refuses; it keeps what it has.
                pdo->Select(true);
                break;
            }
        }
        start = end + 1;
    }
    return LogicOk;
}

std::int32_t CPDOCollectionLogicItem::ApplySelection(bool inputs, bool outputs) {
    struct Default {
        CPDOLogicItem* pdo;
        std::uint8_t syncManager;
    };
    // Every default is read before any PDO changes, so a profile that fails half-way leaves
    // the selection as it was.
    std::vector<Default> defaults;
    for (const auto& child : GetChildren()) {
        auto* const pdo = dynamic_cast<CPDOLogicItem*>(child.get());
        if (pdo == nullptr || !(pdo->IsTxPDO() ? inputs : outputs) || pdo->IsAssignmentFixed()) {
            continue;
        }
        std::uint8_t syncManager = UnassignedSyncManager;
        const std::int32_t result = pdo->ReadDefaultSyncManager(syncManager);
        if (result != LogicOk) {
            return result;
        }
        defaults.push_back({pdo, syncManager});
    }
    // Reassign is noexcept, so once this loop starts the PDOs change together. The pointers stay
    // good because no child is removed in between.
    for (const Default& entry : defaults) {
        entry.pdo->Reassign(entry.syncManager);
    }
    return LogicOk;
}

void CPDOCollectionLogicItem::ClearChangeMarks(bool tx, bool rx) {
    for (const auto& child : GetChildren()) {
        auto* const pdo = dynamic_cast<CPDOLogicItem*>(child.get());
        if (pdo != nullptr && (pdo->IsTxPDO() ? tx : rx)) {
            pdo->SetChangeMark(PDOUnchanged);
        }
    }
}

StringBase<wchar_t> CPDOCollectionLogicItem::GetSelectionText() const {
    // Can differ from GetSelectedPDOIndexText: an index that matches no PDO stays in this text,
    // and ApplySelection changes assignments without touching it.
    return selectionText_;
}

// If an assigned TxPDO with 2 entries, an unassigned TxPDO with 3 and an assigned RxPDO with 4
// come before a TxPDO, the answer is 2. The PDO asked about need not be assigned itself.
std::uint32_t CPDOCollectionLogicItem::CountEarlierEntries(const CPDOLogicItem& pdo) const {
    const bool isTx = pdo.IsTxPDO();
    std::uint32_t count = 0;
    for (const auto& child : GetChildren()) {
        if (child.get() == &pdo) {
            break;
        }
        const auto* const earlier = dynamic_cast<const CPDOLogicItem*>(child.get());
        if (earlier == nullptr || !earlier->IsAssigned() || earlier->IsTxPDO() != isTx) {
            continue;
        }
        for (const auto& entry : earlier->GetChildren()) {
            if (dynamic_cast<const CIOLogicItem*>(entry.get()) != nullptr) {
                ++count;
            }
        }
    }
    return count;
}

// Borrowed from the slave, not owned by the caller. On null, Select leaves a PDO without a sync
// manager.
const SlaveProfileRecord* CPDOCollectionLogicItem::GetSlaveProfileRecord() const noexcept {
    const CCommonLogicItem* const owner = GetParent();
    const auto* slave = dynamic_cast<const CSlaveLogicItem*>(owner);
    if (slave == nullptr) {
        if (const auto* const module = dynamic_cast<const CModuleLogicItem*>(owner)) {
            slave = module->GetSlave();
        }
    }
    return slave != nullptr ? &slave->GetProfileRecord() : nullptr;
}

CPDOLogicItem* CPDOCollectionLogicItem::GetPDOAt(std::uint32_t index) const noexcept {
    return dynamic_cast<CPDOLogicItem*>(GetChildAt(index));
}

} // namespace qx::ecat::configurator::logic

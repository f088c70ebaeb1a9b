/*
 * Keeps the entries of a device's PDOs and the I/O-variable items under its host item paired
 * through the item id each entry stores. After a project opens, LinkSavedIOVariableItems pairs
 * them by variable name. Around a rebuild of the PDOs the order matters: the snapshot is
 * constructed while the old entries still hold their ids, and Relink runs once the new entries
 * exist. Relink matches by place first, then by name, creates what is still lacking and finally
 * removes leftovers. ForgetIOVariableItem clears the entry's side of a pair.
 */
#include "provider/IOVariableLinks.h"

#include "framework/BoundaryGuard.h"
#include "framework/CqxBSTR.h"
#include "framework/CqxComPtr.h"
#include "framework/QXIM.h"
#include "model/CDeviceLogicItem.h"
#include "model/CIOLogicItem.h"
#include "model/CPDOCollectionLogicItem.h"
#include "model/CPDOLogicItem.h"
#include "model/LogicResult.h"
#include "provider/IOVariableItems.h"
#include "provider/ItemTypes.h"
#include "provider/LogicItemLink.h"
#include "provider/PropertyHelpers.h"

#include <algorithm>

namespace qx::ecat::configurator::ov {
namespace {

// The I/O-variable item of the project with the id; null when there is none of that type.
CqxComPtr<IovProjectItem> FindIOVariableItem(IovProject& project, const GUID& id) noexcept {
    CqxComPtr<IovProjectItem> found;
    QXIM identity;
    // Only S_OK counts as found, so another success code yields null too. The type check keeps an
    // id that belongs to a different kind of item from being updated or removed as a variable.
    if (project.FindItem(id, found.Receive()) != S_OK || !found || FAILED(found->GetQXIM(&identity)) ||
        !::IsEqualGUID(identity.type, kIOVariableItemType)) {
        return {};
    }
    return found;
}

// The I/O-variable children of the host item that none of the ids names, by name (without
// regard to case, as the program's text type compares). Throws std::bad_alloc.
std::map<qx::kfe::StringBase<wchar_t>, CqxComPtr<IovProjectItem>> UnlinkedIOVariableItems(
    IovProjectItem& hostItem, const std::map<IOVariableLinkSnapshot::Place, GUID>& ids) {
    std::map<qx::kfe::StringBase<wchar_t>, CqxComPtr<IovProjectItem>> found;
    CqxComPtr<IovEnumProjectItem> children;
    if (FAILED(hostItem.EnumChildren(children.Receive())) || !children) {
        return found;
    }
    for (;;) {
        CqxComPtr<IovProjectItem> child;
        ULONG fetched = 0;
        // Any answer but S_OK ends the walk, as does a null child; the children collected up to
        // then are still returned.
        if (children->Next(1, child.Receive(), &fetched) != S_OK || !child) {
            return found;
        }
        QXIM identity;
        CqxBSTR name;
        if (FAILED(child->GetQXIM(&identity)) || !::IsEqualGUID(identity.type, kIOVariableItemType) ||
            FAILED(child->GetName(name.Receive())) || name.Get() == nullptr) {
            continue;
        }
        // The test is by id, not name, so an item renamed since it was linked still counts as
        // linked.
        const bool linked = std::any_of(ids.begin(), ids.end(),
                                        [&](const auto& link) { return ::IsEqualGUID(link.second, identity.id); });
        if (!linked) {
            // When several children share a name, the last one enumerated replaces the earlier
            // ones, so a name offers one item at most.
            found.insert_or_assign(qx::kfe::StringBase<wchar_t>(name.Get()), child);
        }
    }
}

} // namespace

void LinkSavedIOVariableItems(IovProjectItem& hostItem, logic::CDeviceLogicItem& device) {
    logic::CPDOCollectionLogicItem* const pdos = device.GetPDOCollection();
    if (pdos == nullptr) {
        return;
    }
    // No ids are excluded here, so every I/O-variable child of the host item is a candidate.
    auto unlinked = UnlinkedIOVariableItems(hostItem, {});
    for (const auto& child : pdos->GetChildren()) {
        auto* const pdo = dynamic_cast<logic::CPDOLogicItem*>(child.get());
        if (pdo == nullptr || !pdo->IsAssigned()) {
            continue;
        }
        for (const auto& entryChild : pdo->GetChildren()) {
            auto* const entry = dynamic_cast<logic::CIOLogicItem*>(entryChild.get());
            if (entry == nullptr || entry->GetName().IsEmpty() || entry->GetDataTypeName().IsEmpty()) {
                continue;
            }
            if (const auto named = unlinked.find(MakeIOVariableName(*pdo, *entry)); named != unlinked.end()) {
                // An item that cannot be linked is left as the project has it.
                LinkIOVariableItem(named->second.Get(), *entry);
                // The name is used up whether or not the link succeeded, so a second entry with
                // the same variable name cannot take the same item.
                unlinked.erase(named);
            }
        }
    }
}

HRESULT LinkIOVariableItem(IUnknown* item, logic::CIOLogicItem& entry) noexcept try {
    CqxComPtr<IovProjectItem> hostItem;
    HRESULT result = item != nullptr ? hostItem.QueryFrom(item) : E_POINTER;
    QXIM identity;
    if (SUCCEEDED(result)) {
        result = hostItem->GetQXIM(&identity);
    }
    CqxComPtr<IovProjectPropertyBag> bag;
    if (SUCCEEDED(result)) {
        result = GetItemPropertyBag(item, bag.Receive());
    }
    if (SUCCEEDED(result)) {
        result = LinkLogicItem(*bag.Get(), &entry);
    }
    if (FAILED(result)) {
        return result;
    }
    // Stored last, after the item's bag has accepted the entry, so that a failure above leaves the
    // entry's previous id in place.
    entry.SetHostItemId(identity.id);
    return S_OK;
} QX_CATCH_RETURN()

void ForgetIOVariableItem(const logic::CDeviceLogicItem& device, const GUID& id) noexcept {
    const logic::CPDOCollectionLogicItem* const pdos = device.GetPDOCollection();
    // GUID_NULL is the mark of an unlinked entry, so a search for it would only match entries that
    // have nothing to forget.
    if (pdos == nullptr || ::IsEqualGUID(id, GUID_NULL)) {
        return;
    }
    for (const auto& pdo : pdos->GetChildren()) {
        if (pdo == nullptr) {
            continue;
        }
        for (const auto& child : pdo->GetChildren()) {
            auto* const entry = dynamic_cast<logic::CIOLogicItem*>(child.get());
            if (entry != nullptr && ::IsEqualGUID(entry->GetHostItemId(), id)) {
                entry->SetHostItemId(GUID_NULL);
            }
        }
    }
}

IOVariableLinkSnapshot::IOVariableLinkSnapshot(const logic::CDeviceLogicItem& device) {
    const logic::CPDOCollectionLogicItem* const pdos = device.GetPDOCollection();
    if (pdos == nullptr) {
        return;
    }
    for (const auto& pdo : pdos->GetChildren()) {
        if (pdo == nullptr) {
            continue;
        }
        for (const auto& child : pdo->GetChildren()) {
            const auto* const entry = dynamic_cast<const logic::CIOLogicItem*>(child.get());
            if (entry != nullptr && !::IsEqualGUID(entry->GetHostItemId(), GUID_NULL)) {
                // Entries of unassigned PDOs are recorded too, which lets Relink remove their
                // items. If two entries share a place, emplace keeps the id of the first.
                items_.emplace(PlaceOf(*entry), entry->GetHostItemId());
            }
        }
    }
}

// Both the snapshot and Relink build their keys here, so old and new entries compare alike. Entry
// 0x6000 subindex 1 in PDO 0x1A00 gives {0x1A00, 0x6000, 1}; the PDO index keeps the same object
// apart when two PDOs map it. An entry whose parent is not a PDO gets PDO index 0.
IOVariableLinkSnapshot::Place IOVariableLinkSnapshot::PlaceOf(const logic::CIOLogicItem& entry) {
    const auto* const pdo = dynamic_cast<const logic::CPDOLogicItem*>(entry.GetParent());
    return {pdo != nullptr ? pdo->GetPDOIndex() : std::uint16_t{0}, entry.GetObjectIndex(), entry.GetSubIndex()};
}

HRESULT IOVariableLinkSnapshot::Relink(CzrProvider* provider, IovProjectItem& hostItem,
                                       logic::CDeviceLogicItem& device) const noexcept try {
    logic::CPDOCollectionLogicItem* const pdos = device.GetPDOCollection();
    CqxComPtr<IovProject> project;
    HRESULT result = hostItem.GetProject(project.Receive());
    if (FAILED(result) || !project) {
        // A success answer without a project becomes E_UNEXPECTED, because the look-ups below
        // dereference the project.
        return FAILED(result) ? result : E_UNEXPECTED;
    }
    // Stands in for the children when the device has no PDO collection: the walk then does nothing
    // and all items of the snapshot go to removal.
    static const logic::LogicItemList kNoPdos;
    // A working copy, since the snapshot itself is const here. Places are struck off as their
    // items are taken over, and what remains at the end is removed.
    std::map<Place, GUID> gone = items_;
    // Items that no entry knew (a project opened from its file) are taken by name before any
    // new one is made, so that a reload never doubles a variable.
    auto unlinked = UnlinkedIOVariableItems(hostItem, items_);
    for (const auto& child : pdos != nullptr ? pdos->GetChildren() : kNoPdos) {
        auto* const pdo = dynamic_cast<logic::CPDOLogicItem*>(child.get());
        // Skipping an unassigned PDO leaves its entries' places in the copy, so the items they had
        // are removed below.
        if (pdo == nullptr || !pdo->IsAssigned()) {
            continue;
        }
        for (const auto& entryChild : pdo->GetChildren()) {
            auto* const entry = dynamic_cast<logic::CIOLogicItem*>(entryChild.get());
            if (entry == nullptr || entry->GetName().IsEmpty() || entry->GetDataTypeName().IsEmpty()) {
                continue;
            }
            const auto before = gone.find(PlaceOf(*entry));
            CqxComPtr<IovProjectItem> item;
            if (before != gone.end()) {
                // A known place is looked up by id only. If the project no longer has that item,
                // the result is null and a new one is created, without a search by name.
                item = FindIOVariableItem(*project.Get(), before->second);
            } else if (const auto named = unlinked.find(MakeIOVariableName(*pdo, *entry)); named != unlinked.end()) {
                item = named->second;
                unlinked.erase(named);
            }
            if (!item) {
                CqxComPtr<IUnknown> made;
                result = CreateIOVariableItem(provider, &hostItem, pdo, entry, made.Receive());
                if (FAILED(result)) {
                    return result;
                }
                continue;
            }
            result = UpdateIOVariableItem(provider, pdo, entry, item.Get());
            // Only S_OK leads to a link. Another success code leaves the entry unlinked and its
            // old place in the copy, so the item that stood there is removed at the end.
            if (result == S_OK) {
                result = LinkIOVariableItem(item.Get(), *entry);
            }
            if (FAILED(result)) {
                return result;
            }
            if (result == S_OK && before != gone.end()) {
                gone.erase(before);
            }
        }
    }
    // Reached only when the whole walk succeeded, as each failure above returns first. An id that
    // no longer finds an I/O-variable item is passed over.
    for (const auto& [place, id] : gone) {
        if (CqxComPtr<IovProjectItem> item = FindIOVariableItem(*project.Get(), id)) {
            // The host's answer changes nothing here.
            hostItem.RemoveChild(item.Get(), 0);
        }
    }
    return S_OK;
} QX_CATCH_RETURN_OUT_OF_MEMORY_AS(logic::LogicOutOfMemory)

} // namespace qx::ecat::configurator::ov

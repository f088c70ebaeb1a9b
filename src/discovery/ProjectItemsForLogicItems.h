#pragma once

#include "framework/QXIM.h"

#include <unknwn.h>

#include <cstdint>

namespace qx::ecat::configurator::logic {
class CCommonLogicItem;
class CModuleLogicItem;
} // namespace qx::ecat::configurator::logic

namespace qx::ecat::configurator::ov {

class COVProvider;

// The one road by which a logic item that the provider made of its own accord (a wizard, a
// discovery copier, the upload) gets its project item, linked both ways as the project load
// links them.

// A child of the type and name under the item that parent names, bound to the logic item: for
// the master, module and slave types the item's keys, its I/O-variable items and
// "_logicItemPtr"; no binding for other types. The logic item keeps the new item's id. On S_OK
// outRecord holds the new item's identity and *outItem the new host project item, with a
// reference for the caller. E_POINTER for a null argument. Every failure of the host or of the
// binding is answered as it is; a child that the host made and that could not be bound, or for
// which the host has no item object, is taken out of the project again, so that no unbound item
// is left (the logic item stays the caller's, unless the removed item's object had taken it: see
// RemoveOrphanLogicItem).
HRESULT AddItemForLogicItem(COVProvider* provider, logic::CCommonLogicItem* logicItem, const QXIM* parent,
                            const GUID* type, const wchar_t* name, QXIM* outRecord,
                            IUnknown** outItem) noexcept;

// The host's Modrix module item of the identity code in the slot, made by the host's Modrix
// module service under the item that parent names. Under a chassis slave the module logic item
// takes the host's name for it, keeps its id and is bound to it; under any other parent the item
// is made and left alone. E_POINTER for a null provider, parent or out; the host's failure up to
// the item's creation; S_OK afterwards, also when the binding fails (the item then has no
// "_logicItemPtr").
HRESULT CreateModuleItemForLogicItem(COVProvider* provider, const QXIM* parent, std::uint32_t identityCode,
                                     std::uint16_t slot, logic::CModuleLogicItem* module,
                                     IUnknown** outItem) noexcept;

// Takes a logic item that its creator made for a project item that could not be had out of the
// model again, unless an item object already deleted it (the removal of a half-made item
// unbinds its item object, which deletes the logic item it resolved).
void RemoveOrphanLogicItem(logic::CCommonLogicItem* item) noexcept;

// Holds a logic item just made for a project item: unless Keep is called, the item leaves the
// model when the holder ends (RemoveOrphanLogicItem), whatever way the creator leaves.
class NewLogicItemHolder {
public:
    explicit NewLogicItemHolder(logic::CCommonLogicItem* item) noexcept : item_(item) {}
    ~NewLogicItemHolder() { RemoveOrphanLogicItem(item_); }
    NewLogicItemHolder(const NewLogicItemHolder&) = delete;
    NewLogicItemHolder& operator=(const NewLogicItemHolder&) = delete;

    logic::CCommonLogicItem* Get() const noexcept { return item_; }
    // The item has its project item: the model keeps it.
    void Keep() noexcept { item_ = nullptr; }

private:
    logic::CCommonLogicItem* item_;
};

} // namespace qx::ecat::configurator::ov

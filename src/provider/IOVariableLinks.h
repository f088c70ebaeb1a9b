#pragma once

#include <windows.h>
#include <unknwn.h>

#include <host/Project.h>

#include <compare>
#include <cstdint>
#include <map>

class CzrProvider;

namespace qx::ecat::configurator::logic {
class CDeviceLogicItem;
class CIOLogicItem;
}

// The two-way link between a PDO entry and the host's I/O-variable item that stands for it:
// the entry keeps the item's id (so the item can be found and removed later), the item's
// "_logicItemPtr" (runtime only) names the entry.
namespace qx::ecat::configurator::ov {

// Links entry and item both ways. S_OK; E_POINTER for a null item; the failure of reading the
// item's identity or of reaching or writing its bag (the entry then keeps what it had).
HRESULT LinkIOVariableItem(IUnknown* item, logic::CIOLogicItem& entry) noexcept;

// After a project is opened: each entry of the device's assigned PDOs is linked to the
// I/O-variable child of the host item that carries its variable's name, as the project saved
// them; entries without such a child stay unlinked. Nothing is made or removed, so the project
// stays as it was opened. Throws std::bad_alloc.
void LinkSavedIOVariableItems(IovProjectItem& hostItem, logic::CDeviceLogicItem& device);

// Every entry of the device's PDOs that keeps id forgets it, so that no entry names an item
// that is gone.
void ForgetIOVariableItem(const logic::CDeviceLogicItem& device, const GUID& id) noexcept;

// Which I/O-variable item each linked entry of a device stood for, by where the entry sits in
// the profile (PDO index, object index, subindex): taken before the device's PDOs are rebuilt
// from its profile, whose new entries know nothing of the old items.
class IOVariableLinkSnapshot {
public:
    // Throws std::bad_alloc.
    explicit IOVariableLinkSnapshot(const logic::CDeviceLogicItem& device);

    // The new entries of the device's assigned PDOs take the items that entries at their place
    // had (updated to what they are now); entries at a new place take an item of their
    // variable's name that no entry knew, or get a new one under hostItem; the items whose place
    // is gone are removed. Entries without a name, a data type or a
    // data type code get no item. S_OK; the first failure of the host's look-up, create or
    // update ends the walk with nothing removed.
    HRESULT Relink(CzrProvider* provider, IovProjectItem& hostItem, logic::CDeviceLogicItem& device) const noexcept;

    // Where an entry sits in its device's profile.
    struct Place {
        std::uint16_t pdoIndex;
        std::uint16_t objectIndex;
        std::uint8_t subIndex;
        auto operator<=>(const Place&) const = default;
    };

private:
    static Place PlaceOf(const logic::CIOLogicItem& entry);

    std::map<Place, GUID> items_;
};

} // namespace qx::ecat::configurator::ov

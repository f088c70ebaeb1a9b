#pragma once

#include "framework/CzrProvider.h"
#include "qx/kfe/StringBase.h"

#include <windows.h>

#include <optional>

namespace qx::ecat::configurator::logic {
class CIOLogicItem;
class CPDOLogicItem;
}

// The host's I/O-variable items that stand for the entries of a device's PDOs: one under the
// slave's or module's project item per entry, made and changed through the host's
// I/O-variable service, linked back to the entry through "_logicItemPtr".
namespace qx::ecat::configurator::ov {

// What the host's I/O-variable service is given for an entry.
struct IOVariableAttributes {
    qx::kfe::StringBase<wchar_t> name;
    // None for an entry whose data type the host has no code for (IOVariableTypeCode).
    std::optional<ULONG> typeCode;
    // 1 for an entry of a receive PDO (an output of the controller), 0 for a transmit PDO.
    ULONG direction = 0;
    // The entry's running number in the process image of its direction.
    ULONG ioIndex = 0;
};

// The variable's name: the PDO's name, "-" and the entry's name; the entry's name alone on the
// maker's device that names its variables so (vendor 716, product code 7322), whether the PDO
// is the slave's or one of its modules'. Throws std::bad_alloc.
qx::kfe::StringBase<wchar_t> MakeIOVariableName(const logic::CPDOLogicItem& pdo, const logic::CIOLogicItem& entry);

// Name, data type code, direction and I/O index of the entry of the PDO. S_OK; 0x80054401 when
// memory runs out (out then unchanged).
HRESULT GetIOVariableAttributes(const logic::CPDOLogicItem& pdo, const logic::CIOLogicItem& entry,
                                IOVariableAttributes& out) noexcept;

// A new I/O-variable item for the entry under parent, into *item with a reference; the entry
// keeps the item's id and name, and the item's "_logicItemPtr" (runtime only) names the entry.
// *item is null first. S_FALSE, with nothing made, for an entry whose data type has no code.
// E_POINTER for a null argument; otherwise the failure of GetIOVariableAttributes, of the
// service's look-up or create operation, or of reading the new item's identity or bag.
HRESULT CreateIOVariableItem(CzrProvider* provider, IUnknown* parent, logic::CPDOLogicItem* pdo,
                             logic::CIOLogicItem* entry, IUnknown** item) noexcept;

// The existing I/O-variable item takes the entry's attributes, and the entry the name. S_FALSE,
// with nothing changed, for an entry whose data type has no code. E_POINTER for a null
// argument; otherwise as CreateIOVariableItem, with the service's update operation.
HRESULT UpdateIOVariableItem(CzrProvider* provider, logic::CPDOLogicItem* pdo, logic::CIOLogicItem* entry,
                             IUnknown* item) noexcept;

// The I/O-variable items of every entry of the PDO under parent, in entry order; entries
// without a name, a data type or a data type code get none. Each new item also gets, persisted,
// "_pdoIndex" (the PDO's place in its collection, -1 outside one), "ECAT.PDO.IsTxPDO" and
// "ECAT.Index" (the entry's place in the PDO). S_OK; E_POINTER for a null argument; the first
// failure of CreateIOVariableItem or of a new item's bag ends the walk, and the items made
// so far stay.
HRESULT CreatePdoItems(CzrProvider* provider, IUnknown* parent, logic::CPDOLogicItem* pdo) noexcept;

} // namespace qx::ecat::configurator::ov

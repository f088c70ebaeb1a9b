#pragma once

#include <host/Project.h>

#include <unknwn.h>

namespace qx::ecat::configurator::logic {
class CSDOCollectionLogicItem;
}

// Moving a slave's or module's init commands between its SDO collection and the numbered
// properties of its host project item (InitCmdKeys.h).
namespace qx::ecat::configurator::ov {

// Writes the collection's init commands into the host item's property bag, every key persisted:
// the count, then the seven keys of each command in list order. An empty collection writes the
// count 0, so that commands deleted since the last save stay deleted. The keys of commands past
// the new count are left in the bag; LoadInitCmds never reads them. Nothing is written when the
// collection or the item is null, the commands cannot be copied out, or the item has no bag; the
// bag's answers to the single writes are not examined.
void SaveInitCmds(const logic::CSDOCollectionLogicItem* collection, IUnknown* hostItem) noexcept;

// Replaces the collection's init commands with those the bag holds. S_OK and the collection as
// it was when the count cannot be read (a negative answer of the bag, such as a missing or
// mistyped key); a count of 0, or below, clears the commands. A field of a command other than its
// slot dependency that does not read with S_OK ends the load with that answer, the collection as
// it was; a slot dependency that does not read is false. Otherwise the answer of replacing the
// commands (0x80054401 when memory runs out). E_POINTER for a null bag or collection;
// E_OUTOFMEMORY when the commands read cannot be kept (the collection then as it was).
HRESULT LoadInitCmds(IovProjectPropertyBag* bag, logic::CSDOCollectionLogicItem* collection) noexcept;

} // namespace qx::ecat::configurator::ov

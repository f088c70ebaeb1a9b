#pragma once

#include "framework/GuidLess.h"
#include "provider/CzrpBindableItemInfo.h"

#include <map>
#include <memory>

namespace qx::ecat::configurator::ov {

// The registry's records by item type; records under one key keep their insertion order.
using ItemInfoRegistry = std::multimap<GUID, std::unique_ptr<CzrpBindableItemInfo>, GuidLess>;

// A type name: the literal when there is one, else the string-table text of the id.
struct TypeNameEntry {
    long stringId;
    const wchar_t* name;
};
using TypeNameRegistry = std::map<GUID, TypeNameEntry, GuidLess>;

// The process's registries, filled once by the first call (concurrent first callers wait),
// read without locks afterwards and freed at unload. Throws std::bad_alloc; a failed build is
// tried again by the next call.
const ItemInfoRegistry& GetItemInfoRegistry();
const TypeNameRegistry& GetTypeNameRegistry();

// The type-name entry at or after the type (the caller checks the key), or end().
TypeNameRegistry::const_iterator FindTypeName(const GUID* type);

} // namespace qx::ecat::configurator::ov

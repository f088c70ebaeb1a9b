#pragma once

#include "model/CCommonLogicItem.h"
#include "model/LiveLogicItems.h"

#include <host/Project.h>

// The runtime property "_logicItemPtr" through which a project item names its logic item, as the
// project load reads and writes it.
namespace qx::ecat::configurator::ov {

inline constexpr wchar_t kLogicItemPtrKey[] = L"_logicItemPtr";

// The live logic item of class T that the item's link names; null when there is no link or it
// names no live item of that class.
template <class T>
T* LinkedLogicItem(IovProjectPropertyBag& bag) noexcept {
    LONG linked = 0;
    return bag.GetInt32(kLogicItemPtrKey, &linked) == S_OK ? logic::ResolveLogicItem<T>(linked) : nullptr;
}

// Links the item to item, not persisted. The bag's answer.
inline HRESULT LinkLogicItem(IovProjectPropertyBag& bag, const logic::CCommonLogicItem* item) noexcept {
    return bag.SetInt32(kLogicItemPtrKey, logic::ToLogicItemPtr(item), 0);
}

} // namespace qx::ecat::configurator::ov

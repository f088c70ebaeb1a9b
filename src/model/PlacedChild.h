#pragma once

#include "model/CCommonLogicItem.h"
#include "model/LogicResult.h"

#include <cstdint>
#include <memory>
#include <new>

namespace qx::ecat::configurator::logic {

// Builds an item for parent through make, which answers it as a std::unique_ptr<Item>. The
// model's device items place themselves among their parent's children in their constructor, so
// parent owns the item from there. make runs inside the guard: memory running out while it
// builds the constructor's arguments is answered like any other.
//
// 0 with created set. 0x80054483 when the construction left any status other than 0 (soft
// answers included: an item that kept one would stand in its place half made); the item is
// deleted once, through parent's children when it placed itself there. 0x80054401 when memory
// runs out. created is written only on success; anything else the constructor throws passes on.
template <typename Item, typename Make>
std::int32_t CreatePlacedChild(CCommonLogicItem& parent, Item*& created, Make make) {
    try {
        std::unique_ptr<Item> candidate = make();
        if (candidate->GetStatus() != LogicOk) {
            if (parent.IndexOfChild(candidate.get()) >= 0) {
                parent.RemoveChild(candidate.release());
            }
            return LogicCreationFailed;
        }
        created = candidate.release();
    } catch (const std::bad_alloc&) {
        return LogicOutOfMemory;
    }
    return LogicOk;
}

} // namespace qx::ecat::configurator::logic

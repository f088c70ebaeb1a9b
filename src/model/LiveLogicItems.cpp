/*
 * Keeps the addresses of live logic items in one locked set and turns the 32-bit numbers that
 * stand for them back into pointers. Add and Remove maintain the set, Find answers from it, and
 * ToLogicItemPtr makes the number that Find takes.
 */
#include "model/LiveLogicItems.h"

#include "model/CCommonLogicItem.h"
#include "qx/kfe/osdep/CriticalSection.h"

#include <cstdint>
#include <set>

namespace qx::ecat::configurator::logic {
namespace {

static_assert(sizeof(void*) == sizeof(std::int32_t), "\"_logicItemPtr\" holds a 32-bit address");

struct LiveSet {
    qx::kfe::osdep::CriticalSection lock;
    std::set<std::uintptr_t> addresses;
};

// Never destroyed: logic items held by other statics may be deleted while the module unloads,
// after this unit's own statics would have gone.
LiveSet& Live() {
    // The language runs this initialiser once, even when threads race to the first call.
    static LiveSet* const live = new LiveSet;
    return *live;
}

std::uintptr_t AddressOf(const CCommonLogicItem* item) noexcept {
    return reinterpret_cast<std::uintptr_t>(item);
}

} // namespace

void LiveLogicItems::Add(const CCommonLogicItem* item) {
    LiveSet& live = Live();
    qx::kfe::osdep::CriticalSection::Guard guard(live.lock);
    live.addresses.insert(AddressOf(item));
}

void LiveLogicItems::Remove(const CCommonLogicItem* item) noexcept {
    LiveSet& live = Live();
    qx::kfe::osdep::CriticalSection::Guard guard(live.lock);
    live.addresses.erase(AddressOf(item));
}

CCommonLogicItem* LiveLogicItems::Find(std::int32_t value) noexcept {
    // Undoes the signed form from ToLogicItemPtr: the address 0x80001000 travels as -2147479552
    // and comes back as 0x80001000.
    const std::uintptr_t address = static_cast<std::uint32_t>(value);
    if (address == 0) {
        return nullptr;
    }
    LiveSet& live = Live();
    qx::kfe::osdep::CriticalSection::Guard guard(live.lock);
    // Membership must be settled before the cast below, because the number may name memory already
    // freed.
    if (live.addresses.count(address) == 0) {
        return nullptr;
    }
    return reinterpret_cast<CCommonLogicItem*>(address);
}

std::int32_t ToLogicItemPtr(const CCommonLogicItem* item) noexcept {
    return static_cast<std::int32_t>(AddressOf(item));
}

} // namespace qx::ecat::configurator::logic

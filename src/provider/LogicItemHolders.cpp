/*
 * Keeps a process-wide map from each claimed logic item to its one holder, guarded by a lock. The
 * pointers are only compared, not dereferenced. A record goes away only through Release, so until
 * its holder releases it, the logic item's address stays closed to other holders.
 */
#include "provider/LogicItemHolders.h"

#include "qx/kfe/osdep/CriticalSection.h"

#include <map>

namespace qx::ecat::configurator::ov {
namespace {

struct Holders {
    qx::kfe::osdep::CriticalSection lock;
    std::map<const logic::CCommonLogicItem*, const void*> holders;
};

// Never destroyed: item objects held by the host may unlink while the module unloads.
Holders& TheHolders() {
    static Holders* const holders = new Holders;
    return *holders;
}

} // namespace

bool LogicItemHolders::Claim(const logic::CCommonLogicItem* item, const void* holder) {
    Holders& all = TheHolders();
    qx::kfe::osdep::CriticalSection::Guard guard(all.lock);
    // emplace leaves an existing record alone and returns it, so a second claimant cannot displace
    // the first.
    const auto [entry, inserted] = all.holders.emplace(item, holder);
    return inserted || entry->second == holder;
}

void LogicItemHolders::Release(const logic::CCommonLogicItem* item, const void* holder) noexcept {
    Holders& all = TheHolders();
    qx::kfe::osdep::CriticalSection::Guard guard(all.lock);
    const auto entry = all.holders.find(item);
    if (entry != all.holders.end() && entry->second == holder) {
        all.holders.erase(entry);
    }
}

} // namespace qx::ecat::configurator::ov

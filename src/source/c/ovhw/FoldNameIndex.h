#pragma once

#include "source/c/ovhw/TextFold.h"

#include <cstddef>
#include <vector>

namespace ovhw {

// Positions of a map keyed by names, found by folded name without asking the locale: a flat
// table with linear probing, so that adding a name allocates only when the table grows. Each
// position's name (position->first) must stay as it is while the position is held; of two names
// that fold alike only the first is held.
template <typename Position>
class FoldNameIndex {
public:
    // The position whose name folds equal to the units, or null.
    const Position* find(const wchar_t* name, std::size_t length) const noexcept {
        if (slots_.empty()) {
            return nullptr;
        }
        const std::size_t hash = FoldHashUnits(name, length);
        for (std::size_t slot = hash & mask(); slots_[slot].used; slot = (slot + 1) & mask()) {
            const Slot& entry = slots_[slot];
            if (entry.hash == hash &&
                FoldEquals(entry.position->first.c_str(), entry.position->first.Length(), name, length)) {
                return &entry.position;
            }
        }
        return nullptr;
    }

    // Holds the position under its name unless a name that folds alike is held. Throws
    // std::bad_alloc when the table must grow, leaving it as it was; right after an erase that
    // removed an entry it never grows.
    void insert(Position position) {
        const Text& name = position->first;
        if (find(name.c_str(), name.Length()) != nullptr) {
            return;
        }
        if (4 * (used_ + 1) > 3 * slots_.size()) {
            grow();
        }
        place(Slot{FoldHashUnits(name.c_str(), name.Length()), position, true});
        ++used_;
    }

    // Removes the entry holding exactly this position; false when there is none.
    bool erase(Position position) noexcept {
        if (slots_.empty()) {
            return false;
        }
        const Text& name = position->first;
        std::size_t slot = FoldHashUnits(name.c_str(), name.Length()) & mask();
        while (slots_[slot].used && slots_[slot].position != position) {
            slot = (slot + 1) & mask();
        }
        if (!slots_[slot].used) {
            return false;
        }
        // Entries after the hole move back when the hole lies on their way from their home slot.
        std::size_t hole = slot;
        for (std::size_t next = (hole + 1) & mask(); slots_[next].used; next = (next + 1) & mask()) {
            const std::size_t home = slots_[next].hash & mask();
            if (((next - home) & mask()) >= ((next - hole) & mask())) {
                slots_[hole] = slots_[next];
                hole = next;
            }
        }
        slots_[hole] = Slot{};
        --used_;
        return true;
    }

    void clear() noexcept {
        slots_.clear();
        used_ = 0;
    }

private:
    struct Slot {
        std::size_t hash = 0;
        Position position{};
        bool used = false;
    };

    std::size_t mask() const noexcept { return slots_.size() - 1; }

    void place(const Slot& entry) noexcept {
        std::size_t slot = entry.hash & mask();
        while (slots_[slot].used) {
            slot = (slot + 1) & mask();
        }
        slots_[slot] = entry;
    }

    void grow() {
        std::vector<Slot> old(slots_.empty() ? 8 : 2 * slots_.size());
        old.swap(slots_);
        for (const Slot& entry : old) {
            if (entry.used) {
                place(entry);
            }
        }
    }

    std::vector<Slot> slots_;
    std::size_t used_ = 0;
};

} // namespace ovhw

/*
 * Remembers comparison results in a hash table with open addressing and linear probing. A question
 * is hashed and looked up first; on a miss the texts are compared and the answer is stored if
 * memory allows. The table stays at most half full, which keeps free slots for the probe loops to
 * stop at.
 */
#include "source/c/ovhw/NameOrder.h"

#include <cwchar>
#include <new>

namespace ovhw {

namespace {

// Capacities must be powers of two, since slots are picked with hash & (size - 1).
constexpr std::size_t kFirstCapacity = 256;
// Beyond this many answers the table starts again empty: a tree with that many names in its
// comparisons gains little from keeping them.
constexpr std::size_t kMaxCapacity = 16384;

// The second text's hash starts from the first one's result, so the order of the pair counts.
std::size_t HashUnits(std::size_t hash, const Text& text) noexcept {
    // FNV-1a over the exact units, then the length, so that the pair's split counts.
    const wchar_t* units = text.c_str();
    for (Text::size_type at = 0; at < text.Length(); ++at) {
        hash = (hash ^ static_cast<std::size_t>(static_cast<std::uint16_t>(units[at]))) * 16777619u;
    }
    return (hash ^ text.Length()) * 16777619u;
}

bool SameUnits(const wchar_t* units, const Text& text) noexcept {
    return text.Length() == 0 || std::wmemcmp(units, text.c_str(), text.Length()) == 0;
}

} // namespace

bool NameOrder::less(const Text& a, const Text& b) noexcept {
    const std::size_t hash = HashUnits(HashUnits(2166136261u, a), b);
    if (!entries_.empty()) {
        const std::size_t mask = entries_.size() - 1;
        for (std::size_t slot = hash & mask; entries_[slot].used; slot = (slot + 1) & mask) {
            const Entry& entry = entries_[slot];
            // The first length tells apart pairs with the same joined units, such as "ab", "c" and
            // "a", "bc". Units are compared exactly, so spellings that differ in case get entries
            // of their own.
            if (entry.hash == hash && entry.firstLength == a.Length() &&
                entry.units.size() == static_cast<std::size_t>(a.Length()) + b.Length() &&
                SameUnits(entry.units.data(), a) && SameUnits(entry.units.data() + a.Length(), b)) {
                return entry.less;
            }
        }
    }
    const bool answer = a < b;
    remember(hash, a, b, answer);
    return answer;
}

void NameOrder::remember(std::size_t hash, const Text& a, const Text& b, bool answer) noexcept {
    try {
        rememberOrThrow(hash, a, b, answer);
    } catch (const std::bad_alloc&) {
        // Not kept: the next question about the pair asks the locale again.
    }
}

void NameOrder::rememberOrThrow(std::size_t hash, const Text& a, const Text& b, bool answer) {
    // With 256 slots, 128 answers fit and the next one doubles the table. At 16384 slots the
    // answer after the 8192nd starts an empty table of the same size.
    if (2 * (used_ + 1) > entries_.size()) {
        const std::size_t capacity = entries_.empty() ? kFirstCapacity : entries_.size() * 2;
        // Allocated before anything is changed, so running out of memory here leaves the old table
        // intact.
        std::vector<Entry> grown(capacity <= kMaxCapacity ? capacity : entries_.size());
        if (capacity <= kMaxCapacity) {
            for (Entry& entry : entries_) {
                if (entry.used) {
                    // The stored hash places the entry anew without reading its texts again.
                    std::size_t slot = entry.hash & (grown.size() - 1);
                    while (grown[slot].used) {
                        slot = (slot + 1) & (grown.size() - 1);
                    }
                    grown[slot] = std::move(entry);
                }
            }
        } else {
            used_ = 0;
        }
        entries_ = std::move(grown);
    }
    Entry fresh;
    // The allocation for the units comes before the table is touched, so a failure leaves no
    // half-filled slot and used_ stays right.
    fresh.units.reserve(static_cast<std::size_t>(a.Length()) + b.Length());
    fresh.units.append(a.c_str(), a.Length());
    fresh.units.append(b.c_str(), b.Length());
    fresh.used = true;
    fresh.less = answer;
    fresh.hash = hash;
    fresh.firstLength = a.Length();
    const std::size_t mask = entries_.size() - 1;
    std::size_t slot = hash & mask;
    while (entries_[slot].used) {
        slot = (slot + 1) & mask;
    }
    entries_[slot] = std::move(fresh);
    ++used_;
}

} // namespace ovhw

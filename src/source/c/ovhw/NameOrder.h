#pragma once

#include "source/c/ovhw/Text.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ovhw {

// The order of the string type's operator< (the user's locale, without regard to case), with
// each answer kept for the pair of texts it was given: the member names of a tree repeat from
// node to node, and every answer of the locale costs a system call. Owned by a tree's root and
// used by all of its keyed nodes; not safe for concurrent use, as the tree is not.
//
// Answers are kept on the heap, and forgotten all at once when the table is full. Never throws:
// the keyed members move between a node's containers through this order, and an answer that
// finds no room is given without being kept.
class NameOrder {
public:
    NameOrder() = default;
    NameOrder(const NameOrder&) = delete;
    NameOrder& operator=(const NameOrder&) = delete;

    bool less(const Text& a, const Text& b) noexcept;

private:
    struct Entry {
        bool used = false;
        bool less = false;
        std::size_t hash = 0;
        // The units of the first text, then those of the second.
        std::wstring units;
        std::uint32_t firstLength = 0;
    };

    void remember(std::size_t hash, const Text& a, const Text& b, bool answer) noexcept;
    void rememberOrThrow(std::size_t hash, const Text& a, const Text& b, bool answer);

    std::vector<Entry> entries_;
    std::size_t used_ = 0;
};

// The comparator of a tree's keyed members.
struct NameOrderLess {
    bool operator()(const Text& a, const Text& b) const noexcept { return order->less(a, b); }

    NameOrder* order;
};

} // namespace ovhw

#pragma once

#include "source/c/ovhw/Text.h"

#include <cstdint>
#include <vector>

namespace ovhw {

struct NameRangeItem {
    Text name;
    Text variable;
    std::uint32_t index;
};

// A series is capped, so that a description cannot ask for billions of nodes.
inline constexpr std::uint32_t kMaxNameRangeCount = 4096;

enum class NameRangeStatus {
    kExpanded,
    // Not of the form prefix[variable=first..last]suffix, or a number beyond 32 bits.
    kNotARange,
    // A well-formed range of more than kMaxNameRangeCount names.
    kTooLarge,
};

// Appends prefix, n, suffix for each n from first to last (none when first is above last),
// each with the variable and n; appends nothing unless the answer is kExpanded.
NameRangeStatus ParseNameRange(const Text& pattern, std::vector<NameRangeItem>& out);

// ParseNameRange answered kExpanded.
bool ExpandNameRange(const Text& pattern, std::vector<NameRangeItem>& out);

} // namespace ovhw

#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace bench {

// The middle of the timings; between the two middle ones for an even count.
inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

inline double Min(const std::vector<double>& values) {
    return *std::min_element(values.begin(), values.end());
}

} // namespace bench

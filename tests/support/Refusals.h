#pragma once

#include <cstddef>
#include <cstdint>

namespace qx::test {

// Which requests a round refuses: only its first-th (an operation may then recover from it and
// go on), or that one and every one after it.
enum class Refuse { TheFirstOnly, FromTheFirstOn };

// One allocator whose requests a loop refuses.
class Refusals {
public:
    // Refuses from the first-th request on, as the Refuse given at construction says.
    virtual void Begin(std::uint32_t first) noexcept = 0;
    // Stops refusing and answers the number of requests seen since Begin.
    virtual std::uint32_t End() noexcept = 0;
    virtual std::size_t LiveBlocks() const noexcept = 0;

protected:
    ~Refusals() = default;
};

} // namespace qx::test

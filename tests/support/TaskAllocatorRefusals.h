#pragma once

#include "support/MallocSpy.h"
#include "support/Refusals.h"

namespace qx::test {

// The component task allocator, through a registered MallocSpy.
class TaskAllocatorRefusals final : public Refusals {
public:
    explicit TaskAllocatorRefusals(MallocSpy& spy, Refuse which = Refuse::FromTheFirstOn) noexcept
        : spy_(spy), which_(which) {}

    void Begin(std::uint32_t first) noexcept override;
    std::uint32_t End() noexcept override;
    std::size_t LiveBlocks() const noexcept override { return spy_.LiveBlocks(); }

private:
    MallocSpy& spy_;
    Refuse which_;
};

} // namespace qx::test

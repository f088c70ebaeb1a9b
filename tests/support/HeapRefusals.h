#pragma once

#include "support/HeapCounter.h"
#include "support/Refusals.h"

#include <optional>

namespace qx::test {

// The global operator new, through HeapRefusal: the executable counts its heap (HeapCounter.h).
class HeapRefusals final : public Refusals {
public:
    explicit HeapRefusals(Refuse which = Refuse::FromTheFirstOn) noexcept : which_(which) {}

    void Begin(std::uint32_t first) noexcept override;
    std::uint32_t End() noexcept override;
    std::size_t LiveBlocks() const noexcept override { return LiveHeapBlocks(); }

private:
    Refuse which_;
    std::optional<HeapRefusal> refusal_;
};

} // namespace qx::test

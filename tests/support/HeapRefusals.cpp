/*
 * Keeps one HeapRefusal alive from Begin to End.
 */
#include "support/HeapRefusals.h"

namespace qx::test {

void HeapRefusals::Begin(std::uint32_t first) noexcept {
    refusal_.emplace(first, which_ == Refuse::TheFirstOnly ? 1 : HeapRefusal::kEvery);
}

std::uint32_t HeapRefusals::End() noexcept {
    // Read before reset destroys the refusal; without a Begin the answer is 0.
    const std::uint32_t requests = refusal_ ? refusal_->Requests() : 0;
    refusal_.reset();
    return requests;
}

} // namespace qx::test

/*
 * Ties a Windows critical section's setup and deletion to its owner's lifetime.
 */
#include "qx/kfe/osdep/CriticalSection.h"

namespace qx::kfe::osdep {

CriticalSection::CriticalSection() : section_(std::make_unique<CRITICAL_SECTION>()) {
    ::InitializeCriticalSection(section_.get());
}

// The body runs before section_ frees the memory the call needs.
CriticalSection::~CriticalSection() {
    ::DeleteCriticalSection(section_.get());
}

void CriticalSection::Enter() noexcept {
    ::EnterCriticalSection(section_.get());
}

void CriticalSection::Leave() noexcept {
    ::LeaveCriticalSection(section_.get());
}

} // namespace qx::kfe::osdep

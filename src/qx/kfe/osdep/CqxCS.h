#pragma once

#include "qx/kfe/osdep/CqxSyncObject.h"
#include "qx/kfe/osdep/CriticalSection.h"

namespace Tekwell {

// The provider framework's recursive lock: the thread that holds it may lock it again, and
// unlocks it as often. Throws std::bad_alloc when its critical section cannot be allocated.
class CqxCS : public CqxSyncObject {
public:
    // Waits for the critical section whatever the timeout says, and answers true.
    bool Lock(std::uint32_t timeout = INFINITE) override;
    void Unlock() override;

private:
    qx::kfe::osdep::CriticalSection section_;
};

} // namespace Tekwell

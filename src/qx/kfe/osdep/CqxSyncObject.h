#pragma once

#include <cstdint>
#include <windows.h>

namespace Tekwell {

// A lock object of the provider framework.
class CqxSyncObject {
public:
    CqxSyncObject() = default;
    virtual ~CqxSyncObject() = default;

    CqxSyncObject(const CqxSyncObject&) = delete;
    CqxSyncObject& operator=(const CqxSyncObject&) = delete;

    // Stores the flag and answers it.
    virtual bool SetFlag(bool flag) {
        flag_ = flag;
        return flag_;
    }
    // True once the lock is held. How the timeout (milliseconds) counts is the lock's own.
    virtual bool Lock(std::uint32_t timeout = INFINITE) = 0;
    virtual void Unlock() = 0;

private:
    bool flag_ = false;
};

} // namespace Tekwell

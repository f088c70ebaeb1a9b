#pragma once

#include "qx/kfe/Noncopyable.h"

#include <memory>
#include <windows.h>

namespace qx::kfe::osdep {

// A recursive lock over a heap-allocated Windows critical section, owned from construction to
// destruction: the thread that holds it may enter again, and leaves as often.
class CriticalSection : private Noncopyable {
public:
    // Holds the lock for its own lifetime.
    class Guard : private Noncopyable {
    public:
        explicit Guard(CriticalSection& lock) noexcept : lock_(lock) { lock_.Enter(); }
        ~Guard() { lock_.Leave(); }

    private:
        CriticalSection& lock_;
    };

    // Throws std::bad_alloc when the critical section cannot be allocated.
    CriticalSection();
    ~CriticalSection();

    void Enter() noexcept;
    void Leave() noexcept;

private:
    std::unique_ptr<CRITICAL_SECTION> section_;
};

} // namespace qx::kfe::osdep

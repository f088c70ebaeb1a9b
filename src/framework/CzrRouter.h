#pragma once

#include "framework/CqxComPtr.h"

#include <vector>

// The further targets to which a part of an item object passes a request that the item itself
// did not handle, in the order they were added. Each target is held with a reference.
template <class I>
class CzrRouter {
public:
    using Targets = std::vector<CqxComPtr<I>>;

    CzrRouter() = default;
    CzrRouter(const CzrRouter&) = delete;
    CzrRouter& operator=(const CzrRouter&) = delete;
    // Each slot is cleared before its target is released, so a target that calls back while it
    // goes away no longer finds itself here.
    virtual ~CzrRouter() {
        for (CqxComPtr<I>& target : targets_) {
            target.Reset();
        }
    }

    // A null target is ignored. Throws std::bad_alloc; nothing is added then.
    void AddTarget(I* target) {
        if (target != nullptr) {
            targets_.emplace_back(target);
        }
    }

    const Targets& GetTargets() const noexcept { return targets_; }

private:
    Targets targets_;
};

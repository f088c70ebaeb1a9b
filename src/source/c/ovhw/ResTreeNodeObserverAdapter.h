#pragma once

#include "framework/CqxComPtr.h"
#include "host/ResourceTreeNode.h"
#include "source/c/ovhw/ResTreeNodeChangeObserver.h"

#include <cstdint>

namespace ovhw {

class ResTreeNodeAdapter;
class ResTreeObserverSet;

// One host observer registration: turns the changes of the node it is registered at into calls
// of the host observer, with the node adapter that registered it. Holds a reference on both.
class ResTreeNodeObserverAdapter : public ResTreeNodeChangeObserver {
public:
    ResTreeNodeObserverAdapter(ResTreeNodeAdapter* nodeAdapter, IovhwResourceTreeNodeObserver* observer,
                               std::uint32_t cookie) noexcept;
    ~ResTreeNodeObserverAdapter() override;

    ResTreeNodeAdapter* nodeAdapter() const noexcept { return nodeAdapter_.Get(); }
    IovhwResourceTreeNodeObserver* observer() const noexcept { return observer_.Get(); }
    std::uint32_t cookie() const noexcept { return cookie_; }

    void nodeChanged(ResTreeNode* node, std::uint32_t bits, std::uint32_t cookie) override;
    // Leaves the set; true (the node deletes this adapter) when it was registered there.
    bool nodeDestroyed() override;

    // Removes this registration through the node adapter, which deletes this adapter.
    void unadvise();

private:
    CqxComPtr<ResTreeNodeAdapter> nodeAdapter_;
    CqxComPtr<IovhwResourceTreeNodeObserver> observer_;
    std::uint32_t cookie_;
};

} // namespace ovhw

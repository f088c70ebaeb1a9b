#pragma once

#include "framework/CQXComObject.h"
#include "framework/QXComInterfaceMap.h"
#include "host/EIOGResourceTree.h"
#include "host/ItemUI.h"
#include "host/Project.h"
#include "source/c/ovhw/Text.h"

#include <map>

class CzrProvider;

namespace ovhw {

// A project-item selector that selects nothing: for every visited item whose item object (found
// through the provider's host site) answers both IzrItemUI and IovResourceItem it calls
// onResourceItem. Items without such an object are passed over.
class ResourceItemUISelector : public IovProjectItemSelector,
                               public virtual CQXComObjectRootEx<CQXComMultiThreadModelNoCS> {
public:
    QX_BEGIN_INTERFACE_MAP(ResourceItemUISelector, IovProjectItemSelector)
    QX_END_INTERFACE_MAP()

    // Always S_FALSE with descend set to 1; the walk serves for its side effect.
    HRESULT STDMETHODCALLTYPE Select(IovProjectItem* item, ULONG* descend) noexcept override;

protected:
    ResourceItemUISelector() noexcept;
    virtual ~ResourceItemUISelector();

    virtual HRESULT onResourceItem(IovProjectItem* item, IzrItemUI* itemUI, IovResourceItem* resourceItem) = 0;

    // Not referenced: the provider outlives the listing the selector serves.
    CzrProvider* provider_ = nullptr;
};

// Resource name (any case) to the name of the project item bound to it, the first item found
// for a resource.
using AliasMap = std::map<Text, Text>;

// Collects the alias map of a project walk. The builder holds its map itself, so that a host that
// keeps a reference past the walk holds nothing that has ended.
class ResourceToAliasMapBuilder : public ResourceItemUISelector {
public:
    // A new builder for the provider, with one reference for the caller. E_OUTOFMEMORY.
    static HRESULT Create(CzrProvider* provider, ResourceToAliasMapBuilder** out) noexcept;

    const AliasMap& aliases() const noexcept { return aliases_; }

protected:
    ResourceToAliasMapBuilder() noexcept;
    ~ResourceToAliasMapBuilder() override;

    HRESULT onResourceItem(IovProjectItem* item, IzrItemUI* itemUI, IovResourceItem* resourceItem) override;

private:
    AliasMap aliases_;
};

} // namespace ovhw

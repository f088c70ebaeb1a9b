#pragma once

// The host's interface of an item that owns a resource tree. Conventions and method numbers as
// in host/ResourceTreeNode.h (N counts QueryInterface, AddRef and Release as 0, 1 and 2).

#include "host/ResourceTreeNode.h"

struct IovhwResourceTreeOwner : public IUnknown {
    // 3: the root of the item's tree, with a reference.
    virtual HRESULT STDMETHODCALLTYPE GetRoot(IovhwResourceTreeNode** root) = 0;
};
__CRT_UUID_DECL(IovhwResourceTreeOwner, 0x369BE95D, 0xFD55, 0x4708, 0x89, 0x15, 0xF7, 0x10, 0xBE, 0x89, 0xAC, 0x12)

// Answered by a child item of an item that owns a resource tree: asked once, after the owner's
// root was made, to add its resources through the owner's resource-tree interfaces.
struct IovResourceTreeChild : public IUnknown {
    // 3: the result is the child's; the owner does not look at it.
    virtual HRESULT STDMETHODCALLTYPE AddResources() = 0;
};
__CRT_UUID_DECL(IovResourceTreeChild, 0x2766B703, 0xBF7D, 0x486B, 0x82, 0xA2, 0x85, 0x81, 0xD7, 0x53, 0x24, 0xAB)

#pragma once

#include "host/ResourceTreeNode.h"

#include <string>
#include <utility>
#include <vector>

// A resource tree as the host reads it through the node interfaces: each node's name, type,
// string members (value, link and localized members, as GetStringNames lists them) with their
// values, and its child nodes, in the node's order.
struct HostResourceNode {
    std::wstring name;
    std::wstring type;
    std::wstring path;
    std::vector<std::pair<std::wstring, std::wstring>> values;
    std::vector<HostResourceNode> children;
    // A node reached again below itself (through a link) is listed without its members.
    bool repeated = false;
};

// Reads the tree of node. The first failing call's result; S_OK. Throws std::bad_alloc.
HRESULT ReadResourceTree(IovhwResourceTreeNode* node, HostResourceNode& tree);

// The root node of the item's tree through IovhwResourceTreeOwner, with a reference: the item's
// query failure, the owner's answer; E_POINTER for a null argument.
HRESULT GetResourceTreeRoot(IUnknown* item, IovhwResourceTreeNode** root) noexcept;

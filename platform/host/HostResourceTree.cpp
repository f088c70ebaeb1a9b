/*
 * Copies a tree of COM nodes into plain HostResourceNode values. ReadResourceTree clears the
 * output and starts a depth-first walk in ReadNode, which reads a node's texts, then its string
 * members, then its children. The set of paths from the root to the current node is shared by the
 * whole walk and stops it from following links in circles. Small owner structs free what the nodes
 * return on every way out, including failures and exceptions.
 */
#include "HostResourceTree.h"

#include "HostComPtr.h"
#include "host/ResourceTreeOwner.h"

#include <objbase.h>

#include <set>

namespace {

// A task-allocator array of system strings or of node references, freed whole.
struct TextArray {
    ULONG count = 0;
    BSTR* items = nullptr;
    // Runs after a failed call too, so a null array is passed over and the count is not relied on
    // alone.
    ~TextArray() {
        for (ULONG index = 0; items != nullptr && index < count; ++index) {
            SysFreeString(items[index]);
        }
        CoTaskMemFree(items);
    }
};
struct NodeArray {
    ULONG count = 0;
    IovhwResourceTreeNode** items = nullptr;
    ~NodeArray() {
        for (ULONG index = 0; items != nullptr && index < count; ++index) {
            if (items[index] != nullptr) {
                items[index]->Release();
            }
        }
        CoTaskMemFree(items);
    }
};
struct Text {
    BSTR text = nullptr;
    ~Text() { SysFreeString(text); }
    // The length comes from the BSTR and not from a terminator, so embedded null characters
    // survive.
    std::wstring Get() const { return text != nullptr ? std::wstring(text, SysStringLen(text)) : std::wstring(); }
};

HRESULT ReadNode(IovhwResourceTreeNode* node, HostResourceNode& out, std::set<std::wstring>& open) {
    Text name;
    Text type;
    Text path;
    // All three calls are made, from left to right, before the first result is tested; the failure
    // returned is the first in that order.
    for (const HRESULT read : {node->GetName(&name.text), node->GetType(&type.text), node->GetPath(&path.text)}) {
        if (FAILED(read)) {
            return read;
        }
    }
    out.name = name.Get();
    out.type = type.Get();
    out.path = path.Get();
    // The path is already open, so this node is its own ancestor. In A > B > A the inner A keeps
    // its name, type and path, is marked repeated, and is not descended into.
    if (!open.insert(out.path).second) {
        out.repeated = true;
        return S_OK;
    }
    TextArray names;
    if (const HRESULT listed = node->GetStringNames(&names.count, &names.items); FAILED(listed)) {
        return listed;
    }
    for (ULONG index = 0; index < names.count; ++index) {
        Text value;
        const std::wstring key(names.items[index], SysStringLen(names.items[index]));
        if (const HRESULT read = node->GetString(key.c_str(), &value.text); FAILED(read)) {
            return read;
        }
        out.values.emplace_back(key, value.Get());
    }
    NodeArray children;
    if (const HRESULT listed = node->GetChildren(&children.count, &children.items); FAILED(listed)) {
        return listed;
    }
    for (ULONG index = 0; index < children.count; ++index) {
        // The child is added first and filled in place; the reference stays good because the
        // recursion adds only to the child's own lists. After a failure the partly read child
        // remains in the tree.
        out.children.emplace_back();
        if (const HRESULT read = ReadNode(children.items[index], out.children.back(), open); FAILED(read)) {
            return read;
        }
    }
    // Closed again on leaving, so that a node reached by two separate branches is read in full in
    // both.
    open.erase(out.path);
    return S_OK;
}

}  // namespace

HRESULT ReadResourceTree(IovhwResourceTreeNode* node, HostResourceNode& tree) {
    if (node == nullptr) {
        return E_POINTER;
    }
    tree = HostResourceNode();
    std::set<std::wstring> open;
    return ReadNode(node, tree, open);
}

HRESULT GetResourceTreeRoot(IUnknown* item, IovhwResourceTreeNode** root) noexcept {
    if (root == nullptr) {
        return E_POINTER;
    }
    *root = nullptr;
    if (item == nullptr) {
        return E_POINTER;
    }
    HostComPtr<IovhwResourceTreeOwner> owner;
    if (const HRESULT found =
            item->QueryInterface(__uuidof(IovhwResourceTreeOwner), reinterpret_cast<void**>(owner.Receive()));
        FAILED(found)) {
        return found;
    }
    return owner->GetRoot(root);
}

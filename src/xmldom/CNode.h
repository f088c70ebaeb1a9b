#pragma once

#include "qx/kfe/StringBase.h"

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace qx::px::xml {

// A node of a document tree. A node is free (no parent) from construction until AppendChild or
// CElement::AddAttribute gives it an owner; from then on its owner deletes it, and deleting a
// node deletes its whole subtree. Pointers that a tree hands out are the tree's: they stay valid
// while the node stays in the tree and must not be deleted by the caller.
//
// Result codes are those of XmlResult.h. Operations that do not list -90109 let std::bad_alloc
// pass; none of them changes the tree when it fails.
class CNode {
public:
    CNode(const CNode&) = delete;
    CNode& operator=(const CNode&) = delete;
    virtual ~CNode();

    // 0, or 90100 with parent null when the node is free.
    virtual std::int32_t GetParent(CNode*& parent) const;
    // Fills children with this node's children in order: 0; 90100 when there are none; -90109
    // when memory runs out. children is empty on every answer but 0.
    virtual std::int32_t GetChildren(std::vector<CNode*>& children) const;
    // Appends child at the end and takes ownership of it: 0. On every failure the caller keeps
    // the child and neither tree changes: -90108 for null; -90100 when it already has a parent;
    // -90101 when the child test refuses it, or when it is this node or the root above it (the
    // tree would own itself); -90109 when memory runs out.
    virtual std::int32_t AppendChild(CNode* child);
    // Deletes every child: 0, or 90100 when there were none.
    virtual std::int32_t RemoveAllChildren();
    // Replaces out by the node's XML text.
    virtual void ToString(qx::kfe::StringBase<wchar_t>& out) const = 0;
    // Whether this node accepts child as a child.
    virtual bool CanAddChild(const CNode* child) const = 0;
    // Replaces out by the children's XML texts in order; empty without children.
    virtual void ChildrenToString(qx::kfe::StringBase<wchar_t>& out) const;

protected:
    CNode() = default;

    const std::list<std::unique_ptr<CNode>>& Children() const noexcept { return children_; }
    void AppendChildrenText(std::wstring& out) const;

private:
    // An element owns its attributes and sets itself as their parent.
    friend class CElement;

    CNode* parent_ = nullptr;
    std::list<std::unique_ptr<CNode>> children_;
};

} // namespace qx::px::xml

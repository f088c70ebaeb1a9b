/*
 * Keeps the child list and the parent link that join nodes into a tree. The unique_ptr list owns
 * the children downward, while parent_ is a plain pointer upward; AppendChild sets both. Derived
 * classes decide through CanAddChild what may be added and through ToString how a node is written,
 * and AppendChildrenText gathers the children's texts for them.
 */
#include "xmldom/CNode.h"

#include "xmldom/XmlResult.h"

#include <new>

namespace qx::px::xml {

CNode::~CNode() = default;

std::int32_t CNode::GetParent(CNode*& parent) const {
    parent = parent_;
    return parent_ != nullptr ? XmlOk : XmlNothingThere;
}

std::int32_t CNode::GetChildren(std::vector<CNode*>& children) const {
    children.clear();
    if (children_.empty()) {
        return XmlNothingThere;
    }
    try {
        // With the room reserved first, the push_back calls need no further memory.
        children.reserve(children_.size());
        for (const auto& child : children_) {
            children.push_back(child.get());
        }
    } catch (const std::bad_alloc&) {
        children.clear();
        return XmlOutOfMemory;
    }
    return XmlOk;
}

std::int32_t CNode::AppendChild(CNode* child) {
    if (child == nullptr) {
        return XmlNullArgument;
    }
    if (child->parent_ != nullptr) {
        return XmlAlreadyOwned;
    }
    // A free child can only be this node or the root of the tree this node is in.
    for (const CNode* node = this; node != nullptr; node = node->parent_) {
        if (node == child) {
            return XmlChildRefused;
        }
    }
    if (!CanAddChild(child)) {
        return XmlChildRefused;
    }
    try {
        children_.emplace_back(child);
    } catch (const std::bad_alloc&) {
        return XmlOutOfMemory;
    }
    // The parent is set only once the list holds the child, so after a failed allocation the child
    // is still free and can be appended again.
    child->parent_ = this;
    return XmlOk;
}

std::int32_t CNode::RemoveAllChildren() {
    if (children_.empty()) {
        return XmlNothingThere;
    }
    children_.clear();
    return XmlOk;
}

void CNode::ChildrenToString(qx::kfe::StringBase<wchar_t>& out) const {
    std::wstring text;
    AppendChildrenText(text);
    out.Assign(text.data(), static_cast<std::uint32_t>(text.size()));
}

void CNode::AppendChildrenText(std::wstring& out) const {
    qx::kfe::StringBase<wchar_t> childText;
    for (const auto& child : children_) {
        // ToString replaces childText, so each text must be appended to out before the next child
        // is asked.
        child->ToString(childText);
        out.append(childText.c_str(), childText.Length());
    }
}

} // namespace qx::px::xml

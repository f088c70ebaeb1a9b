#include "source/c/ovhw/ParseStackMacros.h"

#include "source/c/ovhw/TextFold.h"

namespace ovhw {

bool ParseStack::FrameMacros::hidden(const Text& name) const noexcept {
    if (FoldEquals(name, L"name")) {
        return true;
    }
    for (const Frame* at = &frame_; at != nullptr; at = at->parent) {
        for (const AliasEntry& alias : at->aliases) {
            if (!alias.variable.IsEmpty() && FoldEquals(alias.variable, name)) {
                return true;
            }
        }
    }
    return false;
}

bool ParseStack::FrameMacros::empty() const {
    if (stack_.bottom().firstNode != nullptr) {
        return false;
    }
    for (const Frame* at = &frame_; at != nullptr; at = at->parent) {
        for (const auto& attribute : at->attributes) {
            if (!hidden(attribute.first)) {
                return false;
            }
        }
    }
    return true;
}

const Text* ParseStack::FrameMacros::find(const Text& name) const {
    if (hidden(name)) {
        return nullptr;
    }
    const ResTreeNode* documentRootNode = stack_.bottom().firstNode;
    if (documentRootNode != nullptr && FoldEquals(name, L"document-root")) {
        if (!documentRoot_) {
            documentRoot_ = documentRootNode->path();
        }
        return &*documentRoot_;
    }
    const Text* outermost = nullptr;
    for (const Frame* at = &frame_; at != nullptr; at = at->parent) {
        if (const Text* value = FindAttribute(at->attributes, name)) {
            outermost = value;
        }
    }
    return outermost;
}

} // namespace ovhw

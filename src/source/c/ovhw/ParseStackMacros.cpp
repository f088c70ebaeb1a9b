/*
 * Answers macro lookups during a parse straight from the chain of open frames, following parent
 * pointers from one frame to the bottom. Both find and empty filter attributes through hidden, so
 * a name that an alias list uses as its variable is neither found nor counted. The path for
 * document-root is worked out once and then kept in the object.
 */
#include "source/c/ovhw/ParseStackMacros.h"

#include "source/c/ovhw/TextFold.h"

#include <cwchar>

namespace ovhw {

namespace {

bool FoldEqualsLiteral(const wchar_t* name, std::size_t length, const wchar_t* literal) noexcept {
    return FoldEquals(name, length, literal, std::wcslen(literal));
}

} // namespace

bool ParseStack::FrameMacros::hidden(const wchar_t* name, std::size_t length) const noexcept {
    if (FoldEqualsLiteral(name, length, L"name")) {
        return true;
    }
    for (const Frame* at = &frame_; at != nullptr; at = at->parent) {
        for (const AliasEntry& alias : at->aliases) {
            // An alias without a variable hides nothing.
            if (!alias.variable.IsEmpty() &&
                FoldEquals(alias.variable.c_str(), alias.variable.Length(), name, length)) {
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
            if (!hidden(attribute.first.c_str(), attribute.first.Length())) {
                return false;
            }
        }
    }
    return true;
}

const Text* ParseStack::FrameMacros::find(const wchar_t* name, std::size_t length) const {
    // Comes before the document-root test, so an alias variable of that name hides the path too.
    if (hidden(name, length)) {
        return nullptr;
    }
    const ResTreeNode* documentRootNode = stack_.bottom().firstNode;
    if (documentRootNode != nullptr && FoldEqualsLiteral(name, length, L"document-root")) {
        if (!documentRoot_) {
            documentRoot_ = documentRootNode->path();
        }
        return &*documentRoot_;
    }
    const Text* outermost = nullptr;
    for (const Frame* at = &frame_; at != nullptr; at = at->parent) {
        if (const Text* value = FindAttribute(at->attributes, name, length)) {
            // No early exit: the walk goes outward and the last hit wins. With a=1 in the bottom
            // frame and a=2 in this one, the answer is 1.
            outermost = value;
        }
    }
    return outermost;
}

} // namespace ovhw

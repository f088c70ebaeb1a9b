#include "source/c/ovhw/ResTreeNode.h"

namespace ovhw {

ResTreeNode::KeyedMembers::iterator ResTreeNode::findKeyed(const Text& name) {
    return findKeyed(name.c_str(), name.Length());
}

ResTreeNode::KeyedMembers::iterator ResTreeNode::findKeyed(const wchar_t* name, std::size_t length) {
    const KeyedMembers::iterator* found = keyedIndex_.find(name, length);
    return found != nullptr ? *found : keyedMembers_.end();
}

ResTreeNode::KeyedMembers::iterator ResTreeNode::emplaceKeyed(KeyedMembers::iterator hint, const Text& name,
                                                              Member member) {
    const auto size = keyedMembers_.size();
    const auto position = keyedMembers_.emplace_hint(hint, name, std::move(member));
    if (keyedMembers_.size() != size) {
        try {
            keyedIndex_.insert(position);
        } catch (...) {
            keyedMembers_.erase(position);
            throw;
        }
    }
    return position;
}

void ResTreeNode::eraseKeyed(KeyedMembers::iterator position) {
    keyedIndex_.erase(position);
    keyedMembers_.erase(position);
}

bool ResTreeNode::renameKeyed(KeyedMembers::iterator position, const Text& newName) {
    const auto clash = findKeyed(newName);
    if (clash != keyedMembers_.end() && clash != position) {
        return false;
    }
    // Everything that can fail comes first; afterwards both nodes are only moved between
    // their containers, and the index takes the member back into the place it left, so the
    // member is never lost half renamed.
    Text name = newName;
    Text oldName = position->first;
    const bool indexed = keyedIndex_.erase(position);
    auto entry = keyedMembers_.extract(position);
    entry.key() = std::move(name);
    auto result = keyedMembers_.insert(std::move(entry));
    // The locale may call the new name equal to another member's that folds differently.
    const bool renamed = result.inserted;
    if (!renamed) {
        result.node.key() = std::move(oldName);
        result = keyedMembers_.insert(std::move(result.node));
    }
    if (indexed) {
        keyedIndex_.insert(result.position);
    }
    return renamed;
}

ResTreeNode::KeyedMembers ResTreeNode::takeKeyed() noexcept {
    keyedIndex_.clear();
    KeyedMembers members = std::move(keyedMembers_);
    keyedMembers_.clear();
    return members;
}

} // namespace ovhw

#include "source/c/ovhw/ResTreeNode.h"

namespace ovhw {

ResTreeNode::KeyedMembers::iterator ResTreeNode::findKeyed(const Text& name) {
    const auto found = keyedIndex_.find(&name);
    return found != keyedIndex_.end() ? found->second : keyedMembers_.end();
}

ResTreeNode::KeyedMembers::iterator ResTreeNode::emplaceKeyed(KeyedMembers::iterator hint, const Text& name,
                                                              Member member) {
    const auto size = keyedMembers_.size();
    const auto position = keyedMembers_.emplace_hint(hint, name, std::move(member));
    if (keyedMembers_.size() != size) {
        try {
            keyedIndex_.emplace(&position->first, position);
        } catch (...) {
            keyedMembers_.erase(position);
            throw;
        }
    }
    return position;
}

void ResTreeNode::eraseKeyed(KeyedMembers::iterator position) {
    const auto indexed = keyedIndex_.find(&position->first);
    if (indexed != keyedIndex_.end() && indexed->second == position) {
        keyedIndex_.erase(indexed);
    }
    keyedMembers_.erase(position);
}

bool ResTreeNode::renameKeyed(KeyedMembers::iterator position, const Text& newName) {
    const auto clash = findKeyed(newName);
    if (clash != keyedMembers_.end() && clash != position) {
        return false;
    }
    // Everything that can fail comes first; afterwards both nodes are only moved between
    // their containers (the index keeps its buckets, as its size ends where it began), so the
    // member is never lost half renamed.
    Text name = newName;
    Text oldName = position->first;
    auto indexEntry = keyedIndex_.extract(&position->first);
    auto entry = keyedMembers_.extract(position);
    entry.key() = std::move(name);
    auto result = keyedMembers_.insert(std::move(entry));
    // The locale may call the new name equal to another member's that folds differently.
    const bool renamed = result.inserted;
    if (!renamed) {
        result.node.key() = std::move(oldName);
        result = keyedMembers_.insert(std::move(result.node));
    }
    if (!indexEntry.empty()) {
        indexEntry.mapped() = result.position;
        keyedIndex_.insert(std::move(indexEntry));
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

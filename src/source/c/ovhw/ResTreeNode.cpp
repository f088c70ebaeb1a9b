/*
 * Keeps a resource tree node's named members, in a vector in insertion order or in a map keyed by
 * name, behind one iterator type that covers both. Lookups try the loaded members first and load
 * the deferred ones on a miss. Insertions come together in insertEntry and then raise change bits;
 * a removal notifies the child, destroys the value, drops the entry and then raises its bits. A
 * raise may run observers at once, and they can change the tree again before it returns.
 */
#include "source/c/ovhw/ResTreeNode.h"

#include "source/c/ovhw/TextFold.h"

#include "source/c/ovhw/TypeRegistry.h"

#include <utility>

namespace ovhw {

// --- Member ---

ResTreeNode::Member::Member() : kind(kNoMember) {}

ResTreeNode::Member::Member(std::uint32_t memberKind, const Text& value)
    : kind(memberKind), text(std::make_unique<Text>(value)) {}

ResTreeNode::Member::Member(std::uint32_t memberKind, Text&& value)
    : kind(memberKind), text(std::make_unique<Text>(std::move(value))) {}

ResTreeNode::Member::Member(std::unique_ptr<ResTreeNode> child) : kind(kChildMember), node(std::move(child)) {}

// The source is set to kind 0 to match its emptied pointers, so it does not claim a value it has
// given away.
ResTreeNode::Member::Member(Member&& other) noexcept
    : kind(std::exchange(other.kind, kNoMember)), text(std::move(other.text)), node(std::move(other.node)) {}

// Erasing from the vector shifts the later entries down through this assignment. removeMemberAt
// has emptied the overwritten entry with destroyValue by then, so no child node dies in the middle
// of the shift.
ResTreeNode::Member& ResTreeNode::Member::operator=(Member&& other) noexcept {
    kind = std::exchange(other.kind, kNoMember);
    text = std::move(other.text);
    node = std::move(other.node);
    return *this;
}

ResTreeNode::Member::~Member() = default;

bool ResTreeNode::Member::isStringValued() const noexcept {
    // A link holds a text too, but that text is a path and does not count as a string value.
    return (kind == kStringMember || kind == kLocalizedMember) && text != nullptr;
}

// The member reads as empty (kind 0, no value) while its value is destroyed: a child node's
// destructor may resolve paths through its parent, and must not reach itself.
void ResTreeNode::Member::destroyValue() noexcept {
    kind = kNoMember;
    const std::unique_ptr<Text> oldText = std::move(text);
    const std::unique_ptr<ResTreeNode> oldNode = std::move(node);
}

// --- MemberIterator ---

bool ResTreeNode::MemberIterator::operator==(const MemberIterator& other) const noexcept {
    // The two forms never compare equal. In the vector form only the indexes are compared, so both
    // positions must come from the same node.
    if (inVector_ != other.inVector_) {
        return false;
    }
    return inVector_ ? index_ == other.index_ : mapPosition_ == other.mapPosition_;
}

ResTreeNode::MemberIterator& ResTreeNode::MemberIterator::operator++() {
    if (inVector_) {
        ++index_;
    } else {
        ++mapPosition_;
    }
    return *this;
}

ResTreeNode::Member& ResTreeNode::MemberIterator::member() const {
    return inVector_ ? (*vector_)[index_].member : mapPosition_->second;
}

const Text& ResTreeNode::MemberIterator::name() const {
    return inVector_ ? (*vector_)[index_].name : mapPosition_->first;
}

// --- Construction and destruction ---

ResTreeNode::ResTreeNode(const Text& name, const Text& type, bool ordered)
    : name_(name), type_(type), nameOrder_(std::make_unique<NameOrder>()),
      keyedMembers_(NameOrderLess{nameOrder_.get()}) {
    setOrdered(ordered);
    registry_ = std::make_unique<TypeRegistry>();
    registry_->registerBuiltInTypes();
}

ResTreeNode::ResTreeNode(const Text& name, const Text& type, bool ordered, const TypeRegistry* registry)
    : name_(name), type_(type), nameOrder_(std::make_unique<NameOrder>()),
      keyedMembers_(NameOrderLess{nameOrder_.get()}) {
    setOrdered(ordered);
    if (registry != nullptr) {
        registry_ = std::make_unique<TypeRegistry>();
        registry_->copyFrom(*registry);
    }
}

// The comparison is copied from the parent, which has it from its own parent, so a whole tree
// sorts through the NameOrder of its topmost node. The parent must not be null. The new node knows
// its parent but is not yet a member of it; insertChild adds it.
ResTreeNode::ResTreeNode(const Text& name, const Text& type, bool ordered, ResTreeNode* parent)
    : name_(name), type_(type), keyedMembers_(parent->keyedMembers_.key_comp()), parent_(parent) {
    setOrdered(ordered);
}

ResTreeNode::~ResTreeNode() {
    // Members go one by one while the node is still whole, so their removal is notified as usual.
    // The first position is asked for afresh each time, since a removal makes the old one stale.
    while (membersBegin() != membersEnd()) {
        removeMemberAt(membersBegin());
    }
    orderedMembers_.clear();
    takeKeyed();

    // Reserved nodes below this one died with the members; their handles have expired.
    leaveReservedNodes({}, 0xFFFFFFFF);
    if (parent_ != nullptr) {
        parent_->removeObserver(this, 0xFFFFFFFF, false);
        parent_ = nullptr;
    }

    for (auto entry = observers_.begin(); entry != observers_.end(); ++entry) {
        ResTreeNodeChangeObserver* observer = std::exchange(entry->observer, nullptr);
        // An answer of true hands the observer over to be deleted here.
        if (observer == nullptr || !observer->nodeDestroyed()) {
            continue;
        }
        // One observer may be registered several times. With entries A, B, A, the second A is
        // cleared before A is deleted, or the loop would later call a dead object.
        for (auto later = std::next(entry); later != observers_.end(); ++later) {
            if (later->observer == observer) {
                later->observer = nullptr;
            }
        }
        delete observer;
    }
}

ResTreeNode* ResTreeNode::root() noexcept {
    ResTreeNode* node = this;
    while (node->parent_ != nullptr) {
        node = node->parent_;
    }
    return node;
}

bool ResTreeNode::isSameOrBelow(const ResTreeNode* ancestor) const noexcept {
    // The node counts as below itself, and a null ancestor gives false.
    for (const ResTreeNode* up = this; up != nullptr; up = up->parent_) {
        if (up == ancestor) {
            return true;
        }
    }
    return false;
}

// --- Members ---

ResTreeNode::MemberIterator ResTreeNode::membersBegin() {
    return ordered_ ? MemberIterator(&orderedMembers_, 0) : MemberIterator(keyedMembers_.begin());
}

ResTreeNode::MemberIterator ResTreeNode::membersEnd() {
    return ordered_ ? MemberIterator(&orderedMembers_, orderedMembers_.size())
                    : MemberIterator(keyedMembers_.end());
}

ResTreeNode::MemberIterator ResTreeNode::findMember(const Text& name) {
    MemberIterator found = findLoadedMember(name);
    if (found != membersEnd()) {
        return found;
    }
    // The end position found above is not used again. With three ordered members it is index 3,
    // and if the load appends a member, index 3 denotes that member instead of the end.
    loadDeferredMembers();
    return findLoadedMember(name);
}

ResTreeNode::MemberIterator ResTreeNode::findMemberUnits(const wchar_t* name, std::size_t length) {
    MemberIterator found = findLoadedUnits(name, length);
    if (found != membersEnd()) {
        return found;
    }
    loadDeferredMembers();
    return findLoadedUnits(name, length);
}

ResTreeNode::MemberIterator ResTreeNode::findLoadedMember(const Text& name) {
    return findLoadedUnits(name.c_str(), name.Length());
}

ResTreeNode::MemberIterator ResTreeNode::findLoadedUnits(const wchar_t* name, std::size_t length) {
    if (!ordered_) {
        return MemberIterator(findKeyed(name, length));
    }
    // An ordered node may hold a name more than once; the first entry wins, and later ones can be
    // reached only by position.
    for (std::size_t index = 0; index < orderedMembers_.size(); ++index) {
        const Text& entry = orderedMembers_[index].name;
        if (FoldEquals(entry.c_str(), entry.Length(), name, length)) {
            return MemberIterator(&orderedMembers_, index);
        }
    }
    return membersEnd();
}

const Text* ResTreeNode::stringAt(const MemberIterator& position) {
    if (position == membersEnd()) {
        return nullptr;
    }
    const Member& member = position.member();
    return member.isStringValued() ? member.text.get() : nullptr;
}

const Text* ResTreeNode::getString(const Text& name) {
    return stringAt(findMember(name));
}

ResTreeNode::InsertResult ResTreeNode::addValue(const Text& name, const Text& value, const Text* beforeName,
                                                std::uint32_t kind) {
    // An unknown beforeName gives the end position, so the value is appended. On a keyed node the
    // name decides the place and the position is only a hint.
    const MemberIterator position = beforeName != nullptr ? findMember(*beforeName) : membersEnd();
    return insertValue(position, name, value, kind);
}

ResTreeNode::InsertResult ResTreeNode::addValue(const Text& name, Text&& value, const Text* beforeName,
                                                std::uint32_t kind) {
    const MemberIterator position = beforeName != nullptr ? findMember(*beforeName) : membersEnd();
    // The test for a taken name comes before the move, so a refused value stays intact in the
    // caller's text. The same test in insertMember would run after the value had moved into the
    // member.
    if (!ordered_) {
        const auto existing = findKeyed(name);
        if (existing != keyedMembers_.end()) {
            return {MemberIterator(existing), false};
        }
    }
    return insertMember(position, name, Member(kind, std::move(value)), kValueInserted);
}

ResTreeNode::InsertResult ResTreeNode::insertValue(const MemberIterator& position, const Text& name,
                                                   const Text& value, std::uint32_t kind) {
    return insertMember(position, name, Member(kind, value), kValueInserted);
}

// Leaves out the search for an existing member, so on a keyed node the caller must know that the
// name is free. setString has just looked for it.
ResTreeNode::MemberIterator ResTreeNode::insertValueEntry(const MemberIterator& position, const Text& name,
                                                          const Text& value, std::uint32_t kind) {
    const MemberIterator inserted = insertEntry(position, name, Member(kind, value));
    raise(kValueInserted);
    return inserted;
}

ResTreeNode::MemberIterator ResTreeNode::insertEntry(const MemberIterator& position, const Text& name,
                                                     Member member) {
    if (ordered_) {
        // The index may be at most the current size, and later entries move up by one. Inserting x
        // at 1 into a, b gives a, x, b and answers position 1.
        const std::size_t index = position.index();
        orderedMembers_.insert(orderedMembers_.begin() + static_cast<std::ptrdiff_t>(index),
                               OrderedEntry{name, std::move(member)});
        return MemberIterator(&orderedMembers_, index);
    }
    return MemberIterator(emplaceKeyed(position.mapPosition(), name, std::move(member)));
}

ResTreeNode::InsertResult ResTreeNode::insertMember(const MemberIterator& position, const Text& name,
                                                    Member member, std::uint32_t bits) {
    // Only a keyed node refuses a taken name: it keeps the old member, answers inserted as false
    // and raises nothing.
    if (!ordered_) {
        const auto existing = findKeyed(name);
        if (existing != keyedMembers_.end()) {
            return {MemberIterator(existing), false};
        }
    }
    const MemberIterator inserted = insertEntry(position, name, std::move(member));
    // Raised after the entry is in place, so that observers can find the new member.
    raise(bits);
    return {inserted, true};
}

ResTreeNode::InsertResult ResTreeNode::addLink(const Text& name, const Text& path, const Text* beforeName) {
    const MemberIterator position = beforeName != nullptr ? findMember(*beforeName) : membersEnd();
    return insertLink(position, name, path);
}

ResTreeNode::InsertResult ResTreeNode::insertLink(const MemberIterator& position, const Text& name,
                                                  const Text& path) {
    return insertMember(position, name, Member(kLinkMember, path), kNodeMemberInserted);
}

ResTreeNode::InsertResult ResTreeNode::addChild(const Text& name, const Text& type, bool ordered,
                                                const Text* beforeName, ResTreeNode*& child) {
    const MemberIterator position = beforeName != nullptr ? findMember(*beforeName) : membersEnd();
    return insertChild(position, name, type, ordered, child);
}

ResTreeNode::InsertResult ResTreeNode::insertChild(const MemberIterator& position, const Text& name,
                                                   const Text& type, bool ordered, ResTreeNode*& child) {
    child = nullptr;
    if (!ordered_) {
        const auto existing = findKeyed(name);
        if (existing != keyedMembers_.end()) {
            // A taken name answers with the child already there, whatever its type or form. If a
            // text or link holds the name, child stays null.
            if (existing->second.kind == kChildMember) {
                child = existing->second.node.get();
            }
            return {MemberIterator(existing), false};
        }
    }
    // The constructor that takes a parent is private, so make_unique could not call it.
    std::unique_ptr<ResTreeNode> node(new ResTreeNode(name, type, ordered, this));
    ResTreeNode* made = node.get();
    const MemberIterator inserted = insertEntry(position, name, Member(std::move(node)));
    // Set only once the entry is in place; if the insertion throws, the caller is left with null
    // and the new node is freed.
    child = made;
    raise(kNodeMemberInserted);
    return {inserted, true};
}

bool ResTreeNode::removeNamedMember(const Text& name) {
    const MemberIterator found = findMember(name);
    if (found == membersEnd()) {
        return false;
    }
    removeMemberAt(found);
    return true;
}

void ResTreeNode::removeMember(const Text& name) {
    removeNamedMember(name);
}

void ResTreeNode::removeMemberAt(const MemberIterator& position) {
    Member& member = position.member();
    // Kept for the bits at the end, because destroyValue resets the member's kind to 0.
    const std::uint32_t kind = member.kind;
    if (kind == kChildMember && member.node != nullptr) {
        ResTreeNode* child = member.node.get();
        // The child announces its removal while its subtree is whole, then its own child nodes go
        // the same way. Removing a from a chain a, b, c raises removing on a, b and c in turn, and
        // removed on c, b and a.
        child->raise(kChildRemoving);
        child->removeChildNodes();
        child->raise(kChildRemoved);
    }
    // Read again through the position, because observers have run since and may have made the
    // vector reallocate, which would leave the earlier reference dangling.
    position.member().destroyValue();
    if (position.inVector()) {
        orderedMembers_.erase(orderedMembers_.begin() + static_cast<std::ptrdiff_t>(position.index()));
    } else {
        eraseKeyed(position.mapPosition());
    }
    if (kind == kStringMember || kind == kLocalizedMember) {
        raise(kValueRemoved);
    } else if (kind == kChildMember || kind == kLinkMember) {
        raise(kNodeMemberRemoved);
    }
}

// Texts and links stay; only members that hold a child node go.
void ResTreeNode::removeChildNodes() {
    if (ordered_) {
        // Runs from the last index to 0, so an erased entry does not shift those still to be
        // visited. The bound is tested again in the loop because an observer may have shortened
        // the vector meanwhile.
        for (std::size_t index = orderedMembers_.size(); index-- > 0;) {
            if (index < orderedMembers_.size() && orderedMembers_[index].member.kind == kChildMember &&
                orderedMembers_[index].member.node != nullptr) {
                removeMemberAt(MemberIterator(&orderedMembers_, index));
            }
        }
        return;
    }
    // Names, not map positions: an observer called during one removal may remove another.
    TextList names;
    for (const auto& [name, member] : keyedMembers_) {
        if (member.kind == kChildMember && member.node != nullptr) {
            names.push_back(name);
        }
    }
    for (const Text& name : names) {
        const auto found = findKeyed(name);
        if (found != keyedMembers_.end() && found->second.kind == kChildMember) {
            removeMemberAt(MemberIterator(found));
        }
    }
}

// The new text is not compared with the old one, so setting the same value again still raises the
// change.
bool ResTreeNode::setValueAt(const MemberIterator& position, const Text& value) {
    Member& member = position.member();
    if (!member.isStringValued()) {
        return false;
    }
    *member.text = value;
    raiseValueChanged(position);
    return true;
}

bool ResTreeNode::setValueAt(const MemberIterator& position, Text&& value) {
    Member& member = position.member();
    if (!member.isStringValued()) {
        return false;
    }
    *member.text = std::move(value);
    raiseValueChanged(position);
    return true;
}

void ResTreeNode::raiseValueChanged(const MemberIterator& position) {
    // Decided before the first raise, since an observer may remove the member and leave the
    // position stale.
    const bool displayName = FoldEquals(position.name(), L"DisplayName");
    raise(kValueChanged);
    if (displayName) {
        raise(kNameChanged);
        if (parent_ != nullptr) {
            parent_->raise(kChildNameChanged);
        }
    }
}

bool ResTreeNode::setString(const Text& name, const Text& value) {
    const MemberIterator found = findMember(name);
    if (found == membersEnd()) {
        // The end is asked for again, as the search may have loaded deferred members.
        insertValueEntry(membersEnd(), name, value, kStringMember);
        return true;
    }
    // A child node or link of that name is not overwritten; the answer is then false.
    return setValueAt(found, value);
}

bool ResTreeNode::rename(const Text& newName) {
    // The parent's entry changes first, because a keyed parent refuses a name that another member
    // holds, and this node must then keep its old name.
    if (parent_ != nullptr && !parent_->renameMember(name_, newName)) {
        return false;
    }
    name_ = newName;
    raise(kNameChanged);
    if (parent_ != nullptr) {
        parent_->raise(kChildNameChanged);
    }
    return true;
}

bool ResTreeNode::renameMember(const Text& oldName, const Text& newName) {
    const MemberIterator found = findMember(oldName);
    if (found == membersEnd()) {
        return false;
    }
    // An ordered node takes the new name without asking whether it is in use. No bits are raised
    // here; rename does that for a node's own name.
    if (ordered_) {
        orderedMembers_[found.index()].name = newName;
        return true;
    }
    return renameKeyed(found.mapPosition(), newName);
}

// Drops the members all at once and raises no removal bits itself, unlike a loop over
// removeMemberAt. Asking for the form already in use empties the node just the same.
void ResTreeNode::setOrdered(bool ordered) {
    // The old members die after the node holds its new, empty container, so that nothing
    // reaches a half-destroyed one.
    OrderedMembers oldOrdered = std::move(orderedMembers_);
    KeyedMembers oldKeyed = takeKeyed();
    orderedMembers_.clear();
    ordered_ = ordered;
}

} // namespace ovhw

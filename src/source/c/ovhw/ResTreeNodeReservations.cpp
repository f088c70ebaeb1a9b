/*
 * Keeps a list of owners and modes at each node and extends a request to the nodes named in its
 * "Reserves" member. Reserving goes depth first, references before the node itself, and records
 * each node in a journal before changing it, so that one refusal can undo the whole request.
 * Releasing visits the node first and its references after it. Each change rewrites the
 * "OVHWReservation" member before kReservationChanged is raised, so observers read the new state.
 * Visited sets end cycles and keep shared nodes from being handled twice.
 */
#include "source/c/ovhw/ResTreeNode.h"

#include "source/c/ovhw/TextUtilities.h"

namespace ovhw {

namespace {

const wchar_t kReserves[] = L"Reserves";
const wchar_t kReservationMember[] = L"OVHWReservation";

} // namespace

// The entries of every node that a reservation changes, as they were before its first change,
// so that a refused reservation restores exactly what each owner held, including entries of
// other owners that an exclusive request had displaced.
class ReservationJournal {
public:
    // Must be called before the node changes. Only the first call for a node counts, so a later
    // one cannot overwrite the saved state with a changed one.
    void record(ResTreeNode& node) {
        for (const Saved& saved : saved_) {
            if (saved.node == &node) {
                return;
            }
        }
        saved_.push_back({&node, node.reservations_});
    }

    void rollBack() {
        for (auto saved = saved_.rbegin(); saved != saved_.rend(); ++saved) {
            ResTreeNode& node = *saved->node;
            // The node that refused is recorded too, though it did not change; it is skipped so
            // that its observers hear nothing.
            if (node.reservations_ == saved->entries) {
                continue;
            }
            node.reservations_ = saved->entries;
            node.publishReservations();
            node.raise(ResTreeNode::kReservationChanged);
        }
        saved_.clear();
    }

private:
    struct Saved {
        // A plain pointer, so the nodes must outlive the journal, which lives for one request.
        ResTreeNode* node;
        std::vector<ResTreeNode::ReservationEntry> entries;
    };
    std::vector<Saved> saved_;
};

// Appends to out without clearing it. Items that lead to no node are dropped, and a node named
// twice appears twice. noLoad affects only how the list itself is looked up, not how findNode
// walks the paths.
void ResTreeNode::reservedNodes(std::vector<ResTreeNode*>& out, bool noLoad) {
    const Text name(kReserves);
    const Text* list = stringAt(noLoad ? findLoadedMember(name) : findMember(name));
    if (list == nullptr || list->IsEmpty()) {
        return;
    }
    TextList items;
    Split(*list, L',', items, true);
    for (const Text& item : items) {
        ResTreeNode* node = findNode(item, nullptr);
        if (node != nullptr) {
            out.push_back(node);
        }
    }
}

std::uint32_t ResTreeNode::addReservation(const Text& owner, std::uint32_t mode) {
    std::uint32_t held = 0;
    for (const ReservationEntry& entry : reservations_) {
        held |= entry.mode;
    }
    // An exclusive entry refuses each further request, even one from its own owner. It has to be
    // removed first.
    if ((held & kReserveExclusive) != 0) {
        return 0;
    }
    std::uint32_t result = 0;
    if ((mode & kReserveExclusive) != 0) {
        // An exclusive request displaces all other entries; within reserve or ReserveAll the
        // journal can bring them back.
        reservations_.clear();
        reservations_.push_back({owner, mode});
        result = mode;
    } else {
        // A second writer is refused, also when the write entry belongs to the same owner. Readers
        // and one writer may share the node.
        if ((held & mode & kReserveWrite) != 0) {
            return 0;
        }
        auto entry = reservations_.begin();
        while (entry != reservations_.end() && entry->owner != owner) {
            ++entry;
        }
        if (entry != reservations_.end()) {
            // The new mode replaces the owner's old one, which keeps one entry per owner;
            // removeReservation relies on that and stops at its first match.
            entry->mode = mode;
        } else {
            reservations_.push_back({owner, mode});
        }
        // held was computed before the entry changed: an owner going from read to write gets both
        // bits back, while its entry holds write alone.
        result = held | mode;
    }
    if (result != 0) {
        publishReservations();
        raise(kReservationChanged);
    }
    return result;
}

bool ResTreeNode::removeReservation(const Text& owner) {
    for (auto entry = reservations_.begin(); entry != reservations_.end(); ++entry) {
        if (entry->owner == owner) {
            reservations_.erase(entry);
            publishReservations();
            raise(kReservationChanged);
            return true;
        }
    }
    return false;
}

// Returns 0 when this node or one behind it refuses, with every change of the request taken back.
std::uint32_t ResTreeNode::reserve(const Text& owner, std::uint32_t mode) {
    ReservationJournal journal;
    std::set<const ResTreeNode*> visited;
    const std::uint32_t result = reserveJournaled(owner, mode, journal, visited);
    if (result == 0) {
        journal.rollBack();
    }
    return result;
}

// Nodes already visited in this request are reserved by it (or are being, further out): a
// node reached twice through "Reserves" (shared, or in a cycle) is asked once.
std::uint32_t ResTreeNode::reserveJournaled(const Text& owner, std::uint32_t mode, ReservationJournal& journal,
                                            std::set<const ResTreeNode*>& visited) {
    visited.insert(this);
    std::vector<ResTreeNode*> nodes;
    reservedNodes(nodes, false);
    // This node is asked only after all of its references have agreed.
    if (!ReserveAllJournaled(owner, mode, nodes, journal, visited)) {
        return 0;
    }
    journal.record(*this);
    return addReservation(owner, mode);
}

// The nodes share one journal, so a refusal by the last one also undoes the first.
bool ResTreeNode::ReserveAll(const Text& owner, std::uint32_t mode, const std::vector<ResTreeNode*>& nodes) {
    ReservationJournal journal;
    std::set<const ResTreeNode*> visited;
    if (ReserveAllJournaled(owner, mode, nodes, journal, visited)) {
        return true;
    }
    journal.rollBack();
    return false;
}

bool ResTreeNode::ReserveAllJournaled(const Text& owner, std::uint32_t mode, const std::vector<ResTreeNode*>& nodes,
                                      ReservationJournal& journal, std::set<const ResTreeNode*>& visited) {
    for (ResTreeNode* node : nodes) {
        // Only a test: reserveJournaled adds the node to the set itself. A node that is still
        // being reserved further out counts as done, which ends a cycle.
        if (visited.count(node) != 0) {
            continue;
        }
        if (node->reserveJournaled(owner, mode, journal, visited) == 0) {
            // Leaves the changes made so far in place; the caller that owns the journal rolls them
            // back.
            return false;
        }
    }
    return true;
}

bool ResTreeNode::reserveNodesOfType(const Text& owner, std::uint32_t mode, const Text* type) {
    std::vector<ResTreeNode*> nodes;
    collectNodesOfType(type, nodes);
    return ReserveAll(owner, mode, nodes);
}

bool ResTreeNode::UnreserveAll(const Text& owner, const std::vector<ResTreeNode*>& nodes) {
    std::set<const ResTreeNode*> visited;
    return UnreserveAllVisiting(owner, nodes, visited);
}

bool ResTreeNode::UnreserveAllVisiting(const Text& owner, const std::vector<ResTreeNode*>& nodes,
                                       std::set<const ResTreeNode*>& visited) {
    bool removed = false;
    // Goes through the list backwards, the reverse of the order in which it was reserved. A node
    // without an entry for the owner does not stop the walk, and its references are still visited.
    for (auto node = nodes.rbegin(); node != nodes.rend(); ++node) {
        if (!visited.insert(*node).second) {
            continue;
        }
        if ((*node)->removeReservation(owner)) {
            removed = true;
        }
        std::vector<ResTreeNode*> reserved;
        (*node)->reservedNodes(reserved, true);
        if (UnreserveAllVisiting(owner, reserved, visited)) {
            removed = true;
        }
    }
    return removed;
}

bool ResTreeNode::unreserve(const Text& owner) {
    std::set<const ResTreeNode*> visited{this};
    bool removed = removeReservation(owner);
    std::vector<ResTreeNode*> reserved;
    reservedNodes(reserved, true);
    if (UnreserveAllVisiting(owner, reserved, visited)) {
        removed = true;
    }
    return removed;
}

bool ResTreeNode::unreserveReservedNodes(const Text& owner) {
    // Starting with this node in the set keeps its own entry even when a cycle leads back to it.
    std::set<const ResTreeNode*> visited{this};
    std::vector<ResTreeNode*> reserved;
    reservedNodes(reserved, true);
    return UnreserveAllVisiting(owner, reserved, visited);
}

bool ResTreeNode::unreserveNodesOfType(const Text& owner, const Text* type) {
    std::vector<ResTreeNode*> nodes;
    collectNodesOfType(type, nodes);
    return UnreserveAll(owner, nodes);
}

// The member is for the host to read; its own change bits are not delivered, only the 0x040
// that the caller raises.
void ResTreeNode::publishReservations() {
    // Bits already pending are put aside here, and endUpdate with replace set puts them back in
    // place of those that writing the member raised.
    const std::uint32_t setAside = beginUpdate();
    if (reservations_.empty()) {
        removeMember(Text(kReservationMember));
    } else {
        Text text;
        for (std::size_t i = 0; i < reservations_.size(); ++i) {
            if (i != 0) {
                text.Append(1, L',');
            }
            const ReservationEntry& entry = reservations_[i];
            text.Append(entry.owner);
            // Two entries, A with write and read and B with read, give "A:=wr,B:=r". An exclusive
            // mode puts "!" in front of the letters.
            text += L":=";
            if ((entry.mode & kReserveExclusive) != 0) {
                text.Append(1, L'!');
            }
            if ((entry.mode & kReserveWrite) != 0) {
                text.Append(1, L'w');
            }
            if ((entry.mode & kReserveRead) != 0) {
                text.Append(1, L'r');
            }
        }
        setString(Text(kReservationMember), text);
    }
    endUpdate(setAside, true);
}

// Without owners the modes of all entries are combined; with owners the mode of the first matching
// entry is returned alone. others turns the match around: with entries A read and B write and the
// owners {A}, false gives read and true gives write.
std::uint32_t ResTreeNode::localReservationMode(const TextSet* owners, bool others) const {
    if (owners == nullptr) {
        std::uint32_t held = 0;
        for (const ReservationEntry& entry : reservations_) {
            held |= entry.mode;
        }
        return held;
    }
    for (const ReservationEntry& entry : reservations_) {
        if ((owners->count(entry.owner) != 0) != others) {
            return entry.mode;
        }
    }
    return 0;
}

std::uint32_t ResTreeNode::reservedNodesReservationMode(const TextSet* owners, bool others) {
    // This node's own entries stay out of the result even in a cycle; reservationMode adds them
    // separately.
    std::set<const ResTreeNode*> visited{this};
    return reservedNodesModeVisiting(owners, others, visited);
}

std::uint32_t ResTreeNode::reservedNodesModeVisiting(const TextSet* owners, bool others,
                                                     std::set<const ResTreeNode*>& visited) {
    std::uint32_t mode = 0;
    std::vector<ResTreeNode*> reserved;
    reservedNodes(reserved, false);
    for (ResTreeNode* node : reserved) {
        if (visited.insert(node).second) {
            mode |= node->localReservationMode(owners, others) | node->reservedNodesModeVisiting(owners, others, visited);
        }
    }
    return mode;
}

std::uint32_t ResTreeNode::reservationMode(const Text* ownerList, bool others) {
    // Without an owner list everyone's modes count, and others has no effect.
    if (ownerList == nullptr) {
        return localReservationMode(nullptr, others) | reservedNodesReservationMode(nullptr, others);
    }
    TextSet owners;
    SplitToSet(*ownerList, L',', owners, true);
    return localReservationMode(&owners, others) | reservedNodesReservationMode(&owners, others);
}

// out must be empty on entry, or nothing is added. The result is true even when no owner was
// found.
bool ResTreeNode::reservationOwners(TextList& out, bool activeOnly) {
    std::set<const ResTreeNode*> visited{this};
    reservationOwnersVisiting(out, activeOnly, visited);
    return true;
}

void ResTreeNode::reservationOwnersVisiting(TextList& out, bool activeOnly, std::set<const ResTreeNode*>& visited) {
    // The search ends with the first node that supplied an owner, so the list comes from a single
    // node.
    if (!out.empty()) {
        return;
    }
    if (!reservations_.empty()) {
        for (const ReservationEntry& entry : reservations_) {
            if (!activeOnly || (entry.mode & 0x7) != 0) {
                out.push_back(entry.owner);
            }
        }
        // A node with entries hides its references, even when activeOnly has filtered all of them
        // out; the search then goes on with its siblings.
        return;
    }
    std::vector<ResTreeNode*> reserved;
    reservedNodes(reserved, false);
    for (ResTreeNode* node : reserved) {
        if (visited.insert(node).second) {
            node->reservationOwnersVisiting(out, activeOnly, visited);
        }
    }
}

} // namespace ovhw

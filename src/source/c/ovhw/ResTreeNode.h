#pragma once

#include "source/c/ovhw/FoldNameIndex.h"
#include "source/c/ovhw/MacroTable.h"
#include "source/c/ovhw/NameOrder.h"
#include "source/c/ovhw/NameRange.h"
#include "source/c/ovhw/ResTreeNodeChangeObserver.h"
#include "source/c/ovhw/Text.h"
#include "source/c/ovhw/TextFold.h"

#include <windows.h>

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace ovhw {

class IncludePathResolver;
class ParseStack;
class ReservationJournal;
class TypeRegistry;

// One node of a hardware resource tree: a name, a type and named members (texts, child
// nodes, links to other nodes, localized texts), kept in insertion order (ordered) or keyed by
// name (one member per name, any case). Changes raise change bits that reach the observers at
// once or, inside an update scope, once at its end.
//
// A node owns its members' values (child nodes included) and its type registry. Child nodes
// are made only by insertChild and never move to another parent. The library reports through
// results (false, null, end positions) and throws nothing of its own; an allocation failure
// passes to the caller. Not safe for concurrent use.
class ResTreeNode : private ResTreeNodeChangeObserver {
public:
    enum MemberKind : std::uint32_t {
        kNoMember = 0,
        kStringMember = 1,
        kChildMember = 2,
        kLinkMember = 3,
        kLocalizedMember = 4,
    };

    enum ChangeBits : std::uint32_t {
        kChildRemoved = 0x001,
        kNameChanged = 0x002,
        kValueChanged = 0x004,
        kValueInserted = 0x008,
        kValueRemoved = 0x010,
        kParentChanged = 0x020,
        kReservationChanged = 0x040,
        kNodeMemberRemoved = 0x080,
        kNodeMemberInserted = 0x100,
        kChildNameChanged = 0x200,
        kChildRemoving = 0x400,
        kAllBits = 0xFFFFFFFF,
    };

    enum ReservationMode : std::uint32_t {
        kReserveRead = 0x1,
        kReserveWrite = 0x2,
        kReserveExclusive = 0x4,
    };

    // A member's value: a text for the string, link and localized kinds, a node for a child.
    // Kind 0 with no value exists only while a member is being removed.
    struct Member {
        Member();
        Member(std::uint32_t kind, const Text& text);
        Member(std::uint32_t kind, Text&& text);
        explicit Member(std::unique_ptr<ResTreeNode> child);
        Member(Member&&) noexcept;
        Member& operator=(Member&&) noexcept;
        ~Member();

        // Kinds 1 and 4 with a text.
        bool isStringValued() const noexcept;
        void destroyValue() noexcept;

        std::uint32_t kind;
        std::unique_ptr<Text> text;
        std::unique_ptr<ResTreeNode> node;
    };

    struct OrderedEntry {
        Text name;
        Member member;
    };
    using OrderedMembers = std::vector<OrderedEntry>;
    using KeyedMembers = std::map<Text, Member, NameOrderLess>;

    // A member position, passed by value; only the form of the node's own container means
    // anything. Vector positions are indexes, so they shift as entries come and go.
    class MemberIterator {
    public:
        MemberIterator() = default;
        MemberIterator(OrderedMembers* vector, std::size_t index) : inVector_(true), vector_(vector), index_(index) {}
        explicit MemberIterator(KeyedMembers::iterator position) : mapPosition_(position) {}

        bool operator==(const MemberIterator& other) const noexcept;
        bool operator!=(const MemberIterator& other) const noexcept { return !(*this == other); }
        MemberIterator& operator++();

        Member& member() const;
        const Text& name() const;

        bool inVector() const noexcept { return inVector_; }
        std::size_t index() const noexcept { return index_; }
        KeyedMembers::iterator mapPosition() const noexcept { return mapPosition_; }

    private:
        bool inVector_ = false;
        OrderedMembers* vector_ = nullptr;
        std::size_t index_ = 0;
        KeyedMembers::iterator mapPosition_{};
    };

    struct InsertResult {
        MemberIterator position;
        bool inserted;
    };

    // Holds a node's notifications from construction to destruction and delivers what was
    // raised meanwhile, ORed with what was pending before, when the outermost scope ends.
    class UpdateScope {
    public:
        explicit UpdateScope(ResTreeNode& node);
        UpdateScope(const UpdateScope&) = delete;
        UpdateScope& operator=(const UpdateScope&) = delete;
        ~UpdateScope();

    private:
        ResTreeNode& node_;
        std::uint32_t setAside_;
    };

    struct ReservationEntry {
        bool operator==(const ReservationEntry&) const = default;

        Text owner;
        std::uint32_t mode;
    };

    // --- Construction (ResTreeNode.cpp) ---

    // A root: it holds a type registry with the built-in derivations.
    ResTreeNode(const Text& name, const Text& type, bool ordered);
    // A parentless node holding a copy of the registry (none for null); used by clone.
    ResTreeNode(const Text& name, const Text& type, bool ordered, const TypeRegistry* registry);
    ResTreeNode(const ResTreeNode&) = delete;
    ResTreeNode& operator=(const ResTreeNode&) = delete;
    ~ResTreeNode() override;

    const Text& name() const noexcept { return name_; }
    const Text& type() const noexcept { return type_; }
    bool isOrdered() const noexcept { return ordered_; }
    ResTreeNode* parent() const noexcept { return parent_; }
    // The topmost ancestor, this node for a root.
    ResTreeNode* root() noexcept;
    // This node is the given one or lies below it.
    bool isSameOrBelow(const ResTreeNode* ancestor) const noexcept;
    const std::vector<ReservationEntry>& reservations() const noexcept { return reservations_; }
    // Expires when this node is destroyed; for holders that may outlive the node.
    std::weak_ptr<ResTreeNode*> liveHandle();
    // The change bits raised and not yet delivered.
    std::uint32_t pendingBits() const noexcept;

    // --- Members (ResTreeNode.cpp) ---

    MemberIterator membersBegin();
    MemberIterator membersEnd();
    // Loads deferred members and searches again when the name is absent.
    MemberIterator findMember(const Text& name);
    MemberIterator findLoadedMember(const Text& name);
    // The member's text for kinds 1 and 4, else null.
    const Text* stringAt(const MemberIterator& position);
    const Text* getString(const Text& name);

    InsertResult addValue(const Text& name, const Text& value, const Text* beforeName, std::uint32_t kind);
    // Takes the value over only when it becomes a new member.
    InsertResult addValue(const Text& name, Text&& value, const Text* beforeName, std::uint32_t kind);
    InsertResult insertValue(const MemberIterator& position, const Text& name, const Text& value,
                             std::uint32_t kind);
    MemberIterator insertValueEntry(const MemberIterator& position, const Text& name, const Text& value,
                                    std::uint32_t kind);
    MemberIterator insertEntry(const MemberIterator& position, const Text& name, Member member);
    InsertResult addLink(const Text& name, const Text& path, const Text* beforeName);
    InsertResult insertLink(const MemberIterator& position, const Text& name, const Text& path);
    InsertResult addChild(const Text& name, const Text& type, bool ordered, const Text* beforeName,
                          ResTreeNode*& child);
    InsertResult insertChild(const MemberIterator& position, const Text& name, const Text& type, bool ordered,
                             ResTreeNode*& child);
    void removeMember(const Text& name);
    // The position must denote a member.
    void removeMemberAt(const MemberIterator& position);
    void removeChildNodes();
    // The position must denote a member; false for members without a text.
    bool setValueAt(const MemberIterator& position, const Text& value);
    bool setValueAt(const MemberIterator& position, Text&& value);
    bool setString(const Text& name, const Text& value);
    bool rename(const Text& newName);
    bool renameMember(const Text& oldName, const Text& newName);
    // Replaces the members with an empty container of the requested form.
    void setOrdered(bool ordered);

    // --- Change notification (ResTreeNodeNotify.cpp) ---

    // ORs the bits into the pending bits; delivers them at once when no scope is open.
    void raise(std::uint32_t bits);
    bool notifyObservers(std::uint32_t mask);
    // The begin-update and end-update protocol of UpdateScope, for callers that keep the
    // pending bits themselves: begin answers the pending bits and clears them; end puts the
    // given bits back (ORed, or replacing the pending bits) and delivers at depth 0.
    std::uint32_t beginUpdate() noexcept;
    void endUpdate(std::uint32_t bits, bool replace);

    bool addObserver(ResTreeNodeChangeObserver* observer, std::uint32_t mask, std::uint32_t cookie);
    // Cookie 0xFFFFFFFF matches any cookie.
    bool removeObserver(ResTreeNodeChangeObserver* observer, std::uint32_t cookie, bool recursive);
    bool hasObserver(const ResTreeNodeChangeObserver* observer, std::uint32_t cookie) const;

    // --- XML writer (ResTreeNodeXmlWriter.cpp) ---

    void writeXml(Text& out, const Text& indent);
    void writeStartTag(Text& out, const Text& indent, bool withDefaultProtocols);
    void writeMembersXml(Text& out, const Text& indent);
    void writeMemberXml(const MemberIterator& position, Text& out, const Text& name, const Text& indent,
                        const Text* typeAttribute);
    void writeNamedMemberXml(Text& out, const Text& name, const Text& indent, const Text* typeAttribute,
                             const Text* defaultValue);
    static void WriteValueElement(Text& out, const Text& name, const Text& value, const Text& indent,
                                  const Text* typeAttribute, bool localize);

    // --- Types (ResTreeNodeTypes.cpp) ---

    // The registry of the nearest of this node and its ancestors that holds one, or null.
    const TypeRegistry* typeRegistry() const;
    bool isRegisteredAs(const Text& type) const;
    bool isA(const Text& type);
    void typeNames(TextList& out);
    // Pre-order; a child that is not of the type is skipped with everything below it.
    void collectNodesOfType(const Text* type, std::vector<ResTreeNode*>& out);

    // --- Paths (ResTreeNodePaths.cpp) ---

    Text path() const;
    Text memberPath(const Text& base, const MemberIterator& position) const;
    Text displayPath();
    // The child node, or the node a link leads to; null otherwise.
    ResTreeNode* nodeAt(const MemberIterator& position);
    Text memberDisplayPath(const Text& base, const MemberIterator& position);
    // From this node, the root ("/...") or the document root ("#{document-root}/..."); links
    // are followed, and a link met again on the way (a cycle of links) leads nowhere.
    ResTreeNode* findNode(const Text& path, ResTreeNode* documentRoot);

    // --- Copies, macros and include paths (ResTreeNodeCopy.cpp, ResTreeNodeMacros.cpp) ---

    // A parentless deep copy, owned by the caller.
    std::unique_ptr<ResTreeNode> clone();
    void copyMembersFrom(ResTreeNode& source, bool merge);
    InsertResult insertChildCopy(const MemberIterator& position, const Text& name, ResTreeNode& source,
                                 bool merge, ResTreeNode** child);
    void prepareChildSlot(bool replace, const Text& name, const Text& type, bool ordered);
    void applyNameMacros(const Text& name, const Text& variable, std::uint32_t index);
    void expandMacros(const MacroTable& macros);
    void expandMacros(const MacroSource& macros);
    void installIncludePathResolver(IncludePathResolver* resolver);
    AnsiText resolveIncludePath(const Text& path);

    // --- Reservations (ResTreeNodeReservations.cpp) ---

    // Nodes named by "Reserves" (loading deferred members unless noLoad).
    void reservedNodes(std::vector<ResTreeNode*>& out, bool noLoad);
    std::uint32_t addReservation(const Text& owner, std::uint32_t mode);
    bool removeReservation(const Text& owner);
    // This node and, first, everything it reserves: all or nothing. A refusal restores every
    // node touched to exactly what each owner held before.
    std::uint32_t reserve(const Text& owner, std::uint32_t mode);
    static bool ReserveAll(const Text& owner, std::uint32_t mode, const std::vector<ResTreeNode*>& nodes);
    bool reserveNodesOfType(const Text& owner, std::uint32_t mode, const Text* type);
    static bool UnreserveAll(const Text& owner, const std::vector<ResTreeNode*>& nodes);
    bool unreserve(const Text& owner);
    bool unreserveReservedNodes(const Text& owner);
    bool unreserveNodesOfType(const Text& owner, const Text* type);
    void publishReservations();
    std::uint32_t localReservationMode(const TextSet* owners, bool others) const;
    std::uint32_t reservedNodesReservationMode(const TextSet* owners, bool others);
    std::uint32_t reservationMode(const Text* ownerList, bool others);
    bool reservationOwners(TextList& out, bool activeOnly);

    // --- Loading (ResTreeNodeLoad.cpp) ---

    // S_OK, or E_FAIL when the file cannot be opened, does not parse, or is already being
    // loaded further out (an include cycle) or too deep in a chain of loads. result: this node,
    // or with asChild the node made for the document's root element (null when that became a
    // value).
    HRESULT loadFromFile(const AnsiText& path, bool asChild, ResTreeNode** result);
    HRESULT loadFromString(const Text& text, bool asChild, ResTreeNode** result);
    // S_OK when at least one description named by ":DeferredLoadPath" was loaded, else S_FALSE.
    HRESULT loadDeferredMembers();
    void ReportParseError(ParseStack& stack, const AnsiText* filePath, const Text* message);

private:
    friend class ParseStack;
    friend class ReservationJournal;

    struct ObserverEntry {
        enum State : std::uint32_t { kLive = 0, kRemoved = 1, kAdded = 2 };
        ResTreeNodeChangeObserver* observer;
        std::uint32_t cookie;
        std::uint32_t mask;
        std::uint32_t state;
    };
    using ObserverList = std::list<ObserverEntry>;

    ResTreeNode(const Text& name, const Text& type, bool ordered, ResTreeNode* parent);

    void nodeChanged(ResTreeNode* node, std::uint32_t bits, std::uint32_t cookie) override;

    ObserverList::iterator findObserver(const ResTreeNodeChangeObserver* observer, std::uint32_t cookie);
    ObserverList::const_iterator findObserver(const ResTreeNodeChangeObserver* observer,
                                              std::uint32_t cookie) const;
    bool addObserverVisiting(ResTreeNodeChangeObserver* observer, std::uint32_t mask, std::uint32_t cookie,
                             std::set<const ResTreeNode*>& visited);
    bool anyLiveMaskHas(std::uint32_t bit) const;
    // Made on first use; the handles kept by nodes registered here lock it while this node lives.
    std::weak_ptr<ResTreeNode*> lifetimeHandle();
    // Removes this node (under the cookie) from every recorded reserved node that is alive and not
    // in keep; the record goes on to hold the kept ones.
    void leaveReservedNodes(const std::vector<ResTreeNode*>& keep, std::uint32_t cookie);

    InsertResult insertMember(const MemberIterator& position, const Text& name, Member member,
                              std::uint32_t bits);
    // The bits of a changed value, and of a changed display name.
    void raiseValueChanged(const MemberIterator& position);
    bool removeNamedMember(const Text& name);

    ResTreeNode* nodeAtVisiting(const MemberIterator& position, std::set<const Text*>& visited);
    ResTreeNode* findNodeVisiting(const Text& path, ResTreeNode* documentRoot, std::set<const Text*>& visited);
    Text rebasedLink(ResTreeNode& source, const Text& link);
    // prepareChildSlot, moving the position so that it denotes the same place afterwards.
    void prepareChildSlotAt(bool replace, const Text& name, const Text& type, bool ordered,
                            MemberIterator& position);

    std::uint32_t reserveJournaled(const Text& owner, std::uint32_t mode, ReservationJournal& journal,
                                   std::set<const ResTreeNode*>& visited);
    static bool ReserveAllJournaled(const Text& owner, std::uint32_t mode, const std::vector<ResTreeNode*>& nodes,
                                    ReservationJournal& journal, std::set<const ResTreeNode*>& visited);
    static bool UnreserveAllVisiting(const Text& owner, const std::vector<ResTreeNode*>& nodes,
                                     std::set<const ResTreeNode*>& visited);
    std::uint32_t reservedNodesModeVisiting(const TextSet* owners, bool others,
                                            std::set<const ResTreeNode*>& visited);
    void reservationOwnersVisiting(TextList& out, bool activeOnly, std::set<const ResTreeNode*>& visited);

    HRESULT load(const AnsiText* path, const Text* text, bool asChild, ResTreeNode** result);

    MemberIterator findLoadedUnits(const wchar_t* name, std::size_t length);
    // findMember for a name that is not a text of its own.
    MemberIterator findMemberUnits(const wchar_t* name, std::size_t length);

    // The keyed members and their index, changed together (ResTreeNodeKeyedMembers.cpp).
    KeyedMembers::iterator findKeyed(const Text& name);
    KeyedMembers::iterator findKeyed(const wchar_t* name, std::size_t length);
    KeyedMembers::iterator emplaceKeyed(KeyedMembers::iterator hint, const Text& name, Member member);
    void eraseKeyed(KeyedMembers::iterator position);
    // The member takes the new name; false when another member holds it.
    bool renameKeyed(KeyedMembers::iterator position, const Text& newName);
    // Hands the members out and leaves both empty.
    KeyedMembers takeKeyed() noexcept;

    IncludePathResolver* resolver_ = nullptr;
    Text name_;
    Text type_;
    std::unique_ptr<TypeRegistry> registry_;
    bool ordered_ = false;
    OrderedMembers orderedMembers_;
    // A parentless node's; its descendants' keyed members are ordered through it.
    std::unique_ptr<NameOrder> nameOrder_;
    KeyedMembers keyedMembers_;
    // The keyed members by folded name: finding a name asks no locale, which the map's order
    // needs only for inserting and listing.
    FoldNameIndex<KeyedMembers::iterator> keyedIndex_;
    std::uint32_t pendingBits_ = 0;
    std::uint32_t updateDepth_ = 0;
    bool notifying_ = false;
    // The bits of the pass being delivered; a forwarded reservation bit that a pass already
    // carries is not raised again on it, so that nodes reserving each other come to rest.
    std::uint32_t sendingBits_ = 0;
    ObserverList observers_;
    // The nodes this node registered at with cookie 2. A rename or a changed "Reserves" may leave
    // them unreachable by path, yet their entries point here until this node leaves them; an
    // expired handle is a node destroyed meanwhile, together with its entries.
    std::vector<std::weak_ptr<ResTreeNode*>> reserveRegistrations_;
    std::shared_ptr<ResTreeNode*> lifetime_;
    std::vector<ReservationEntry> reservations_;
    ResTreeNode* parent_ = nullptr;
};

} // namespace ovhw

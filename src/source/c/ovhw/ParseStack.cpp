/*
 * Turns expat's events into members of a node tree, holding each element back until it is known
 * whether it has children. startElement parks name and attributes in the top frame; a following
 * start commits the parked element as a parent, its own end commits it as a leaf. Values then pass
 * through trimming, path, include, link and macro steps, and copies for further names wait until
 * the first node is complete. Lookups in all frames share the bottom frame's first node. The
 * commit steps work on references to the parked name, so it is cleared only after its last use.
 */
#include "source/c/ovhw/ParseStack.h"

#include "qx/kfe/Exception.h"
#include "qx/kfe/osdep/OSException.h"
#include "qx/kfe/osdep/Path.h"
#include "source/c/ovhw/Localisation.h"
#include "source/c/ovhw/NodePaths.h"
#include "source/c/ovhw/ParseStackMacros.h"
#include "source/c/ovhw/TextFold.h"
#include "source/c/ovhw/TextUtilities.h"
#include "source/c/ovhw/TypeRegistry.h"
#include "xmldom/HandlerText.h"

#include <cstring>
#include <utility>

namespace ovhw {

namespace {

const Text* Attribute(const AttributeMap& attributes, const wchar_t* name) {
    return FindAttribute(attributes, name);
}

// Empties the text and keeps its buffer for the text that the parser collects next.
void Discard(Text& text) noexcept {
    text.Erase(0, Text::npos, false);
}

bool AttributeEquals(const AttributeMap& attributes, const wchar_t* name, const wchar_t* value) {
    const Text* found = Attribute(attributes, name);
    return found != nullptr && FoldEquals(*found, value);
}

} // namespace

// --- Frame ---

ParseStack::Frame::Frame(ParseStack& owner, Frame* below, ResTreeNode* target)
    : stack(&owner), parent(below), node(target) {
    // The root type and merge mode are copied once, so both must be settled in the frame below
    // before it pushes another.
    if (below != nullptr) {
        rootType = below->rootType;
        merge = below->merge;
    }
}

// The stack pointer is left alone, because popped frames return only to the ParseStack that made
// them.
void ParseStack::Frame::reuse(Frame* below, ResTreeNode* target) {
    rootType = below->rootType;
    parent = below;
    node = target;
    firstNode = nullptr;
    xmlValue.reset();
    xmlDepth = 0;
    Discard(pendingName);
    attributes.clear();
    Discard(text);
    aliases.clear();
    merge = below->merge;
}

void ParseStack::Frame::setPending(Text* name, AttributeMap* pendingAttributes) {
    // Exchanged, not moved: the caller's texts keep this frame's buffers for later elements.
    if (name != nullptr) {
        std::swap(pendingName, *name);
    } else {
        Discard(pendingName);
    }
    if (pendingAttributes != nullptr) {
        attributes.swap(*pendingAttributes);
    }
}

void ParseStack::Frame::clearPending() {
    Discard(pendingName);
}

// --- Stack ---

ParseStack::ParseStack(ResTreeNode& node, bool asChild) : callbackState_{this, nullptr} {
    // The parser is given callbackState_ by reference. That member is declared before parser_, so
    // it is initialised first and destroyed after the parser.
    parser_ = CreateExpatParser(callbackState_);
    frames_.push_back(std::make_unique<Frame>(*this, nullptr, &node));
    // A root type that is not empty makes commitNode add the document's root element as a new
    // child. Left empty, it makes the first committed element stand for the node itself.
    if (asChild) {
        bottom().rootType = node.type();
    }
}

ParseStack::~ParseStack() = default;

bool ParseStack::parse(const char* bytes, int count, bool final) {
    return XML_Parse(parser_.Get(), bytes, count, final ? XML_TRUE : XML_FALSE) == XML_STATUS_OK;
}

std::optional<Text> ParseStack::failureMessage() {
    // An exception from a handler takes precedence over a message stored by fail. One that is not
    // a foundation library exception leaves this method by way of the rethrow.
    if (callbackState_.failure) {
        try {
            std::rethrow_exception(callbackState_.failure);
        } catch (const qx::kfe::exception::Exception& error) {
            return Text(error.what());
        }
    }
    return failure_;
}

void ParseStack::fail(const Text& message) {
    // Expat may still deliver some callbacks after a stop, and these can fail again, so the first
    // message is the one kept. XML_FALSE makes the stop final rather than a suspension.
    if (!failure_) {
        failure_ = message;
    }
    XML_StopParser(parser_.Get(), XML_FALSE);
}

void ParseStack::pushFrame(ResTreeNode* node, Text* pendingName, AttributeMap* attributes) {
    Frame& below = top();
    // An xml capture is confined to one frame: the position is dropped here when a child frame
    // opens, and popFrame drops it again on return.
    below.xmlValue.reset();
    std::unique_ptr<Frame> frame;
    if (spareFrames_.empty()) {
        frame = std::make_unique<Frame>(*this, &below, node);
    } else {
        frame = std::move(spareFrames_.back());
        spareFrames_.pop_back();
        frame->reuse(&below, node);
    }
    // Room is reserved ahead for the pops to come. Going from one frame to two reserves two slots,
    // though at most one frame can then be popped, since the bottom one stays.
    spareFrames_.reserve(frames_.size() + 1);
    frame->setPending(pendingName, attributes);
    frames_.push_back(std::move(frame));
}

void ParseStack::popFrame() {
    spareFrames_.push_back(std::move(frames_.back()));
    frames_.pop_back();
    top().xmlValue.reset();
}

// --- Events ---

void ParseStack::characterData(const char* bytes, std::size_t length) {
    // Expat may split one run of text over several calls, so the pieces are appended; the buffer
    // is emptied when an element is parked or committed.
    qx::px::xml::AppendHandlerText(top().text, bytes, length);
}

void ParseStack::processingInstruction(const Text&, const Text&) {}

void ParseStack::comment(const Text&) {}

void ParseStack::startCdata() {}

void ParseStack::endCdata() {}

void ParseStack::startElement(const char* name, const char* const* attributes) {
    // The buffer can hold the name of an earlier element, because setPending swaps texts instead
    // of moving them.
    Discard(startName_);
    qx::px::xml::AppendHandlerText(startName_, name, std::strlen(name));
    ReadAttributes(startAttributes_, attributes, spareAttributes_);
    Frame& frame = top();
    // With nothing parked, this element waits in the current frame. Otherwise it is the first
    // child of the parked element, which proves that one to be a parent, and the commit hands the
    // new name and attributes on.
    if (!frame.hasPending()) {
        frame.setPending(&startName_, &startAttributes_);
        Discard(frame.text);
        frame.aliases.clear();
        return;
    }
    commitPending(frame, &startName_, &startAttributes_);
}

void ParseStack::endElement(const char* name) {
    Frame* frame = &top();
    // Read before the commit, which clears the pending name. It tells the end of a leaf, which
    // keeps the frame in place, from the end of the node that the frame fills, which pops it.
    const bool hadPending = frame->hasPending();
    if (hadPending) {
        commitPending(*frame, nullptr, nullptr);
    }
    if (frame->xmlValue) {
        ResTreeNode::Member& member = frame->xmlValue->member();
        if (member.isStringValued() && frame->xmlDepth > 1) {
            *member.text += L"</";
            qx::px::xml::AppendHandlerText(*member.text, name, std::strlen(name));
            member.text->Append(1, L'>');
            --frame->xmlDepth;
        } else {
            frame->xmlValue.reset();
        }
    } else if (!hadPending && frame->node->parent() != nullptr) {
        // The bottom frame has none below it to return to, so it stays.
        if (frame->parent == nullptr) {
            return;
        }
        popFrame();
        frame = &top();
    }
    // After a pop this is the frame in which the closed element was named. Its node now has all
    // its members, so copies made for the further names are complete.
    if (frame->aliases.size() > 1) {
        aliasStep(*frame);
        frame->xmlValue.reset();
    }
    frame->aliases.clear();
}

void ParseStack::commitPending(Frame& frame, Text* childName, AttributeMap* childAttributes) {
    if (frame.xmlValue) {
        ResTreeNode::Member& member = frame.xmlValue->member();
        if (member.isStringValued()) {
            // Take an empty element b inside an xml element: the depth goes from 1 to 2 here as
            // the opening tag is written, then endElement writes the closing tag and goes back to
            // 1. The end of the xml element itself comes at depth 1, writes nothing and ends the
            // capture.
            ++frame.xmlDepth;
            Text& text = *member.text;
            text.Append(1, L'<');
            text.Append(frame.pendingName);
            for (const auto* attribute : AttributesByName(frame.attributes)) {
                text.Append(1, L' ');
                text.Append(attribute->first);
                text += L"=\"";
                text.Append(attribute->second);
                text.Append(1, L'"');
            }
            text.Append(1, L'>');
            frame.setPending(childName, childAttributes);
            Discard(frame.text);
            return;
        }
    }

    // The pending name and attributes stay as they are until the commit clears them at its end.
    const AttributeMap& attributes = frame.attributes;
    const Text& tag = frame.pendingName;
    const Text* memberName = &tag;
    bool isNode = false;
    // A list of names, with ranges expanded, goes into the aliases. For a[i=1..3] the node is
    // committed as a1, and aliasStep copies it to a2 and a3 when the element ends.
    if (const Text* names = Attribute(attributes, L"names")) {
        TextList items;
        Split(*names, L',', items, true);
        for (const Text& item : items) {
            std::vector<NameRangeItem> range;
            switch (ParseNameRange(item, range)) {
            case NameRangeStatus::kExpanded:
                for (NameRangeItem& entry : range) {
                    frame.aliases.push_back({std::move(entry.name), std::move(entry.variable), entry.index});
                }
                break;
            case NameRangeStatus::kTooLarge:
                fail(Text(L"Name range too large: ") + item);
                return;
            case NameRangeStatus::kNotARange:
                frame.aliases.push_back({item, Text(), 0});
                break;
            }
        }
        if (!frame.aliases.empty()) {
            // This points into the alias list, which must not change while the commit uses the
            // name; endElement clears it afterwards.
            memberName = &frame.aliases.front().name;
        }
        isNode = true;
    } else if (const Text* name = Attribute(attributes, L"name")) {
        memberName = name;
        isNode = !FoldEquals(tag, L":Link");
    } else {
        // Without a name, only a prototype or a child makes the element a node. A leaf with
        // neither is a value, known by its tag.
        isNode = Attribute(attributes, L"prototype") != nullptr || childName != nullptr;
    }
    const Text* next = Attribute(attributes, L"next");

    if (isNode) {
        commitNode(frame, *memberName, next, childName, childAttributes);
    } else {
        commitValue(frame, *memberName, next);
    }
}

void ParseStack::commitNode(Frame& frame, const Text& memberName, const Text* next, Text* childName,
                            AttributeMap* childAttributes) {
    ResTreeNode& node = *frame.node;
    const AttributeMap& attributes = frame.attributes;
    const Text& tag = frame.pendingName;

    // The content of an xml element is kept as text in one string member, so no node is made and
    // no frame pushed. The first child is parked in this same frame, and later tags are appended
    // through xmlValue.
    if (AttributeEquals(attributes, L"type", L"xml")) {
        const ResTreeNode::InsertResult result =
            node.addValue(memberName, Text(), next, ResTreeNode::kStringMember);
        frame.xmlValue = result.position;
        frame.xmlDepth = 1;
        frame.setPending(childName, childAttributes);
        Discard(frame.text);
        return;
    }

    const Text* orderedText = Attribute(attributes, L"ordered");
    const bool ordered = orderedText != nullptr ? IsTrueText(*orderedText) : orderedByDefault(node, tag);
    // The mode stays with the frame for the elements that follow, until another replace attribute
    // changes it, and is inherited by frames pushed from here.
    if (const Text* replace = Attribute(attributes, L"replace")) {
        frame.merge = !IsTrueText(*replace);
    }

    // This is the document's root element standing for the node itself. A node that already has a
    // type keeps its name, type and ordering, and the content is added to it. The root type must
    // be set before the push, because the new frame copies it; an empty one would make the next
    // element count as a root too.
    if (frame.rootType.IsEmpty()) {
        if (node.type().IsEmpty()) {
            node.name_ = memberName;
            node.type_ = tag;
            node.setOrdered(ordered);
        }
        frame.rootType = node.type();
        if (frame.firstNode == nullptr) {
            frame.firstNode = &node;
        }
        frame.clearPending();
        Discard(frame.text);
        pushFrame(&node, childName, childAttributes);
        return;
    }

    ResTreeNode* prototype = nullptr;
    std::unique_ptr<ResTreeNode> prototypeCopy;
    if (const Text* prototypePath = Attribute(attributes, L"prototype")) {
        prototype = node.findNode(*prototypePath, bottom().firstNode);
        // A missing prototype is reported, and the child is still added, only without inherited
        // members.
        if (prototype == nullptr) {
            const Text message = Text(L"Unable to find prototype node: ") + *prototypePath;
            node.ReportParseError(*this, nullptr, &message);
        } else {
            // The slot for the new child may hold the prototype itself or one of its ancestors,
            // which clearing or merging the slot would change under the copy.
            const ResTreeNode::MemberIterator slot = node.findLoadedMember(memberName);
            if (slot != node.membersEnd() && slot.member().kind == ResTreeNode::kChildMember &&
                prototype->isSameOrBelow(slot.member().node.get())) {
                // prototypeCopy owns the clone and must live until copyMembersFrom has read it.
                prototypeCopy = prototype->clone();
                prototype = prototypeCopy.get();
            }
        }
    }

    node.prepareChildSlot(!frame.merge, memberName, tag, ordered);
    ResTreeNode* child = nullptr;
    node.addChild(memberName, tag, ordered, next, child);
    // The prototype's members go in before the child's frame is pushed, so the element's own
    // content is applied on top of them.
    if (prototype != nullptr && child != nullptr) {
        child->copyMembersFrom(*prototype, frame.merge);
        child->expandMacros(FrameMacros(*this, frame));
    }
    frame.clearPending();
    Discard(frame.text);
    if (frame.firstNode == nullptr) {
        frame.firstNode = child;
    }
    if (childName != nullptr && child != nullptr) {
        pushFrame(child, childName, childAttributes);
    }
}

void ParseStack::commitValue(Frame& frame, const Text& memberName, const Text* next) {
    ResTreeNode& node = *frame.node;
    const AttributeMap& attributes = frame.attributes;
    const Text& tag = frame.pendingName;

    Text text = AttributeEquals(attributes, L"xml:space", L"preserve") ? frame.text : Trim(frame.text);
    bool isPath = false;
    bool isRefList = false;
    // An explicit type decides alone: a tag ending in Path with another type is not treated as a
    // path. Only without a type do the tag's endings and names count.
    if (const Text* type = Attribute(attributes, L"type")) {
        isPath = FoldEquals(*type, L"path");
        isRefList = FoldEquals(*type, L"ref-list");
    } else {
        isPath = FoldEndsWith(tag, L"Path") || FoldEndsWith(tag, L"Dir") || FoldEquals(tag, L":Include");
        isRefList = FoldEquals(tag, L"Reserves");
    }
    if (isPath) {
        // The path is written with forward slashes in the description and rebuilt piece by piece
        // with the platform's own joining rule.
        TextList items;
        Split(text, L'/', items, false);
        Text combined;
        for (const Text& item : items) {
            combined = qx::kfe::osdep::CombinePath(combined, item);
        }
        text = combined;
    }

    // Includes and links return before the macro step below, so their paths are passed on as
    // written.
    if (FoldEquals(tag, L":Include")) {
        Discard(frame.text);
        includeStep(frame, text);
        frame.clearPending();
        frame.xmlValue.reset();
        return;
    }
    if (FoldEquals(tag, L":Link")) {
        Discard(frame.text);
        linkStep(frame, text, tag, memberName, next);
        frame.clearPending();
        return;
    }

    // Macros are expanded before the list is made relative, so an item that becomes absolute only
    // through a macro is converted too.
    if (HasMacroReference(text)) {
        text = ExpandMacroText(text, FrameMacros(*this, frame));
    }
    if (isRefList) {
        text = RelativizeRefList(text, node.path());
    }
    const Text* localize = Attribute(attributes, L"localize");
    // A value that becomes a new member is moved into it; only an existing member needs it after.
    if (localize != nullptr && IsTrueText(*localize)) {
        Text value = PickLocalizedText(text);
        const ResTreeNode::InsertResult result =
            node.addValue(tag, std::move(value), next, ResTreeNode::kLocalizedMember);
        if (!result.inserted && frame.merge && node.setValueAt(result.position, std::move(value))) {
            result.position.member().kind = ResTreeNode::kLocalizedMember;
        }
    } else {
        const ResTreeNode::InsertResult result =
            node.addValue(tag, std::move(text), next, ResTreeNode::kStringMember);
        if (!result.inserted && frame.merge) {
            node.setValueAt(result.position, std::move(text));
        }
    }
    frame.clearPending();
    Discard(frame.text);
    frame.xmlDepth = 0;
}

void ParseStack::includeStep(Frame& frame, const Text& path) {
    ResTreeNode& node = *frame.node;
    // A missing node or an operating system error in the include is reported on the node, and
    // reading of the outer document goes on.
    try {
        const AnsiText file = node.resolveIncludePath(path);
        // With what set to children, the file's root element stands for this node, so its members
        // land here directly; otherwise the root becomes a new child.
        const bool asChild = !AttributeEquals(frame.attributes, L"what", L"children");
        ResTreeNode* included = nullptr;
        node.loadFromFile(file, asChild, &included);
        if (included != nullptr) {
            included->expandMacros(FrameMacros(*this, frame));
        } else {
            const Text message = Text(L"Unable to find include file node: ") + Text(file);
            node.ReportParseError(*this, nullptr, &message);
        }
    } catch (const qx::kfe::osdep::OSException&) {
        const Text message(L"Encountered an OS exception.");
        node.ReportParseError(*this, nullptr, &message);
    }
}

void ParseStack::linkStep(Frame& frame, const Text& path, const Text& tag, const Text& memberName,
                          const Text* next) {
    ResTreeNode& node = *frame.node;
    ResTreeNode* target = node.findNode(path, bottom().firstNode);
    // An unresolved link leaves a string member with the path in it, and the load continues.
    if (target == nullptr) {
        node.addValue(tag, Text(L"UNRESOLVED LINK: ") + path, next, ResTreeNode::kStringMember);
        return;
    }
    // A member name equal to the tag means that no name was given, so the link takes its target's
    // name. The stored path is relative to the node holding the link: from /a/c to /a/b it is
    // ../b.
    const Text& linkName = FoldEquals(memberName, L":Link") ? target->name() : memberName;
    const Text link = RelativePath(target->path(), node.path());
    const ResTreeNode::InsertResult result = node.addLink(linkName, link, next);
    if (!result.inserted && frame.merge) {
        node.setValueAt(result.position, link);
    }
}

// The first name's node is copied under each further name. A further name equal to the first
// is passed over: copying over the first node would replace the very node being copied.
void ParseStack::aliasStep(Frame& frame) {
    ResTreeNode& node = *frame.node;
    const AliasEntry& firstEntry = frame.aliases.front();
    ResTreeNode::MemberIterator position = node.findMember(firstEntry.name);
    if (position == node.membersEnd() || position.member().kind != ResTreeNode::kChildMember ||
        position.member().node == nullptr) {
        return;
    }
    ResTreeNode* first = position.member().node.get();
    // Each copy is placed behind the one before it, so the members follow the order of the names.
    ++position;
    for (std::size_t k = 1; k < frame.aliases.size(); ++k) {
        const AliasEntry& entry = frame.aliases[k];
        if (entry.name == firstEntry.name) {
            continue;
        }
        ResTreeNode* copy = nullptr;
        const ResTreeNode::InsertResult result = node.insertChildCopy(position, entry.name, *first, frame.merge, &copy);
        if (copy != nullptr) {
            copy->applyNameMacros(entry.name, entry.variable, entry.index);
        }
        position = result.position;
        ++position;
    }
    // The first node gets its own name macros last. Applied earlier, they would already be
    // replaced in the source of the copies, and each copy would carry the first name's values.
    first->applyNameMacros(firstEntry.name, firstEntry.variable, firstEntry.index);
}

bool ParseStack::orderedByDefault(ResTreeNode& node, const Text& tag) const {
    // A registered type decides by its own kind, whatever its tag looks like. The List ending
    // counts only when there is no registry or the tag is unknown to it.
    const TypeRegistry* registry = node.typeRegistry();
    const TypeInfo* type = registry != nullptr ? registry->find(tag) : nullptr;
    return type != nullptr ? type->isListType() : FoldEndsWith(tag, L"List");
}

} // namespace ovhw

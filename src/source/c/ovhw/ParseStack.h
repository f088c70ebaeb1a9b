#pragma once

#include "source/c/ovhw/ExpatParser.h"
#include "source/c/ovhw/MacroTable.h"
#include "source/c/ovhw/ResTreeNode.h"

#include <memory>
#include <optional>
#include <vector>

namespace ovhw {

// The reader of one load: owns the expat parser and a stack of frames, one per node being
// filled; the top frame receives the events. Every element is first held as the pending
// element of its frame and becomes a member when its first child starts (a node) or when it
// ends (a value, unless its attributes make it a node).
class ParseStack : public ExPatHandler {
public:
    struct AliasEntry {
        Text name;
        Text variable;
        std::uint32_t index;
    };

    struct Frame {
        Frame(ParseStack& owner, Frame* below, ResTreeNode* target);

        // Makes a frame that was popped new for the node, keeping its buffers.
        void reuse(Frame* below, ResTreeNode* target);
        bool hasPending() const noexcept { return !pendingName.IsEmpty(); }
        // Takes the name and attributes over; without attributes the frame keeps its own.
        void setPending(Text* name, AttributeMap* attributes);
        void clearPending();

        ParseStack* stack;
        Frame* parent;
        ResTreeNode* node;
        ResTreeNode* firstNode = nullptr;
        // The "xml" string member under construction; none otherwise.
        std::optional<ResTreeNode::MemberIterator> xmlValue;
        Text rootType;
        std::int32_t xmlDepth = 0;
        Text pendingName;
        AttributeMap attributes;
        Text text;
        std::vector<AliasEntry> aliases;
        bool merge = true;
    };

    // The bottom frame is for node; with asChild the document's root element becomes a new
    // child of it, else it stands for node itself.
    ParseStack(ResTreeNode& node, bool asChild);
    ~ParseStack() override;

    // Null when expat could not make a parser.
    XML_Parser parser() const noexcept { return parser_.Get(); }
    bool parse(const char* bytes, int count, bool final);
    // After parse answered false: throws again what a handler threw unless it was an error of
    // the foundation library; answers the message that replaces expat's error text, if any.
    std::optional<Text> failureMessage();

    Frame& bottom() { return *frames_.front(); }
    Frame& top() { return *frames_.back(); }
    // Takes the pending name and attributes over.
    void pushFrame(ResTreeNode* node, Text* pendingName, AttributeMap* attributes);
    void popFrame();

    void startElement(const char* name, const char* const* attributes) override;
    void endElement(const char* name) override;
    void characterData(const char* bytes, std::size_t length) override;
    void processingInstruction(const Text& target, const Text& data) override;
    void comment(const Text& text) override;
    void startCdata() override;
    void endCdata() override;

private:
    class FrameMacros;

    void commitPending(Frame& frame, Text* childName, AttributeMap* childAttributes);
    void commitNode(Frame& frame, const Text& memberName, const Text* next, Text* childName,
                    AttributeMap* childAttributes);
    void commitValue(Frame& frame, const Text& memberName, const Text* next);
    void includeStep(Frame& frame, const Text& path);
    void linkStep(Frame& frame, const Text& path, const Text& tag, const Text& memberName, const Text* next);
    void aliasStep(Frame& frame);
    bool orderedByDefault(ResTreeNode& node, const Text& tag) const;
    // Stops the parse; the load reports the message in place of expat's error text.
    void fail(const Text& message);

    ExpatCallbackState callbackState_;
    qx::px::xml::UniqueExpatParser parser_;
    std::vector<std::unique_ptr<Frame>> frames_;
    // Popped frames, reused by the next pushes with the buffers they grew. Never smaller in
    // capacity than the stack, so that popping a frame never allocates.
    std::vector<std::unique_ptr<Frame>> spareFrames_;
    std::optional<Text> failure_;
    // The element that starts, decoded into the buffers of an element that went before.
    Text startName_;
    AttributeMap startAttributes_;
    AttributeMap spareAttributes_;
};

} // namespace ovhw

#pragma once

#include "source/c/ovhw/Text.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace ovhw {

// An element's attributes as names (any case) and values, in the document's order; of two names
// that differ only in case, the first name stays with the later value. Elements carry a few
// attributes each, so a search through them beats a tree of names.
using AttributeMap = std::vector<std::pair<Text, Text>>;

// Replaces the attributes with expat's null-ended array of UTF-8 names and values, decoding into
// the texts the map already holds, then into those of spare; a name that differs from an earlier
// one only in case gives the earlier one its value. Entries left over go to spare, buffers and all.
// Throws as qx::px::xml::AppendHandlerText, std::bad_alloc.
void ReadAttributes(AttributeMap& attributes, const char* const* pairs, AttributeMap& spare);
// The value of the attribute of that name, or null.
const Text* FindAttribute(const AttributeMap& attributes, const wchar_t* name);
const Text* FindAttribute(const AttributeMap& attributes, const wchar_t* name, std::size_t length);
// The attributes in the order of their names, as the element is written back out.
std::vector<const std::pair<Text, Text>*> AttributesByName(const AttributeMap& attributes);

// Receives the events of one expat parse, texts decoded to 16 bits; what a handler keeps it can
// take over instead of copying.
class ExPatHandler {
public:
    virtual ~ExPatHandler() = default;

    // The name as NUL-terminated UTF-8 and expat's null-ended array of names and values, for
    // the handler to decode into buffers it keeps.
    virtual void startElement(const char* name, const char* const* attributes) = 0;
    // The name as expat gives it, NUL-terminated UTF-8: most handlers never need its text.
    virtual void endElement(const char* name) = 0;
    // length bytes of UTF-8, for the handler to decode where it keeps them.
    virtual void characterData(const char* bytes, std::size_t length) = 0;
    virtual void processingInstruction(const Text& target, const Text& data) = 0;
    virtual void comment(const Text& text) = 0;
    virtual void startCdata() = 0;
    virtual void endCdata() = 0;
};

} // namespace ovhw

#pragma once

#include "source/c/ovhw/Text.h"

#include <map>

namespace ovhw {

// Attribute name (any case; of two names that differ only in case the later value wins) to
// value.
using AttributeMap = std::map<Text, Text>;

// Receives the events of one expat parse, texts decoded to 16 bits.
class ExPatHandler {
public:
    virtual ~ExPatHandler() = default;

    virtual void startElement(const Text& name, const AttributeMap& attributes) = 0;
    virtual void endElement(const Text& name) = 0;
    virtual void characterData(const Text& text) = 0;
    virtual void processingInstruction(const Text& target, const Text& data) = 0;
    virtual void comment(const Text& text) = 0;
    virtual void startCdata() = 0;
    virtual void endCdata() = 0;
};

} // namespace ovhw

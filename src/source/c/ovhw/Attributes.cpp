/*
 * Fills and searches the attribute list of an XML element. ReadAttributes overwrites the entries
 * of the previous element and trades surplus ones with spare, so that text buffers are used again
 * from element to element. The lookups walk the list in order and compare names by folding, and
 * AttributesByName sorts pointers to the entries instead of the entries.
 */
#include "source/c/ovhw/ExPatHandler.h"

#include "source/c/ovhw/TextFold.h"
#include "xmldom/HandlerText.h"

#include <algorithm>
#include <cstring>

namespace ovhw {

namespace {

void DecodeInto(Text& out, const char* bytes) {
    // Decoding appends, so the previous element's text has to go first.
    out.Erase(0, Text::npos, false);
    qx::px::xml::AppendHandlerText(out, bytes, std::strlen(bytes));
}

} // namespace

void ReadAttributes(AttributeMap& attributes, const char* const* pairs, AttributeMap& spare) {
    std::size_t count = 0;
    for (const char* const* pair = pairs; pair[0] != nullptr; pair += 2) {
        if (count == attributes.size()) {
            if (spare.empty()) {
                attributes.emplace_back();
            } else {
                attributes.push_back(std::move(spare.back()));
                spare.pop_back();
            }
        }
        // The name is decoded into the next free entry before it is known to be new. With A=1,
        // a=2, b=3, the "a" lands in entry 1, its value 2 goes to entry 0 and count stays 1, so
        // "b" overwrites entry 1: the result is A=2, b=3.
        DecodeInto(attributes[count].first, pair[0]);
        std::size_t slot = count;
        for (std::size_t earlier = 0; earlier < count; ++earlier) {
            if (FoldEquals(attributes[earlier].first, attributes[count].first)) {
                slot = earlier;
                break;
            }
        }
        DecodeInto(attributes[slot].second, pair[1]);
        if (slot == count) {
            ++count;
        }
    }
    // What lies beyond count is left from a longer element before, or is the name of a trailing
    // duplicate.
    while (attributes.size() > count) {
        spare.push_back(std::move(attributes.back()));
        attributes.pop_back();
    }
}

// The result points into the map and is good until the map is next changed or refilled.
const Text* FindAttribute(const AttributeMap& attributes, const wchar_t* name) {
    for (const auto& [attribute, value] : attributes) {
        if (FoldEquals(attribute, name)) {
            return &value;
        }
    }
    return nullptr;
}

// For a name that is part of a longer text: it needs no NUL after its length units.
const Text* FindAttribute(const AttributeMap& attributes, const wchar_t* name, std::size_t length) {
    for (const auto& [attribute, value] : attributes) {
        if (FoldEquals(attribute.c_str(), attribute.Length(), name, length)) {
            return &value;
        }
    }
    return nullptr;
}

std::vector<const std::pair<Text, Text>*> AttributesByName(const AttributeMap& attributes) {
    std::vector<const std::pair<Text, Text>*> ordered;
    ordered.reserve(attributes.size());
    for (const auto& attribute : attributes) {
        ordered.push_back(&attribute);
    }
    // The pointers refer to entries of the map, which must stay unchanged while the list is in
    // use.
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto* a, const auto* b) { return a->first < b->first; });
    return ordered;
}

} // namespace ovhw

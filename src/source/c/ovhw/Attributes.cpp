#include "source/c/ovhw/ExPatHandler.h"

#include "source/c/ovhw/TextFold.h"

#include <algorithm>

namespace ovhw {

void SetAttribute(AttributeMap& attributes, Text name, Text value) {
    for (auto& [existing, existingValue] : attributes) {
        if (FoldEquals(existing, name)) {
            existingValue = std::move(value);
            return;
        }
    }
    attributes.emplace_back(std::move(name), std::move(value));
}

const Text* FindAttribute(const AttributeMap& attributes, const wchar_t* name) {
    for (const auto& [attribute, value] : attributes) {
        if (FoldEquals(attribute, name)) {
            return &value;
        }
    }
    return nullptr;
}

const Text* FindAttribute(const AttributeMap& attributes, const Text& name) {
    for (const auto& [attribute, value] : attributes) {
        if (FoldEquals(attribute, name)) {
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
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto* a, const auto* b) { return a->first < b->first; });
    return ordered;
}

} // namespace ovhw

#pragma once

#include "source/c/ovhw/Text.h"
#include "source/c/ovhw/TextFold.h"

#include <map>
#include <memory>
#include <vector>

namespace ovhw {

// A registered node type and the types it derives from (entries of the same registry).
class TypeInfo {
public:
    explicit TypeInfo(const Text& name) : name_(name) {}

    const Text& name() const noexcept { return name_; }
    const std::vector<TypeInfo*>& bases() const noexcept { return bases_; }
    void addBase(TypeInfo* base) { bases_.push_back(base); }

    // The name is this type's or a base's, recursively (any case).
    bool derivesFrom(const Text& name) const;
    // This type's or a base's name ends with "List".
    bool isListType() const;
    // Each base's name, then its own base names: depth-first, pre-order, repeats kept.
    void appendBaseNames(TextList& out) const;

private:
    Text name_;
    std::vector<TypeInfo*> bases_;
};

// Type name (any case) to its entry; held by a tree's root. Only looked up, never listed.
class TypeRegistry {
public:
    TypeRegistry() = default;
    TypeRegistry(const TypeRegistry&) = delete;
    TypeRegistry& operator=(const TypeRegistry&) = delete;

    // Makes the derived type's entry when it is missing, then appends the base's entry when
    // the base is registered (so the empty base adds nothing).
    void addDerivation(const Text& derived, const Text& base);
    // Each source type in key order, its bases first.
    void copyFrom(const TypeRegistry& source);
    // Null when the type is not registered.
    const TypeInfo* find(const Text& type) const;

    // The derivations every root starts with.
    void registerBuiltInTypes();

private:
    void copyType(const TypeInfo& type);

    std::map<Text, std::unique_ptr<TypeInfo>, FoldLess> types_;
};

} // namespace ovhw

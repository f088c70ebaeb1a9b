/*
 * Keeps named types with links to their bases and answers questions about a type by walking those
 * links upward. addDerivation builds the graph one link at a time and links only to a base that is
 * already registered, so bases have to come first; copying and the built-in table both keep that
 * order. The links are plain pointers to entries owned by the registry's map and last no longer
 * than the registry.
 */
#include "source/c/ovhw/TypeRegistry.h"


namespace ovhw {

bool TypeInfo::derivesFrom(const Text& name) const {
    if (FoldEquals(name_, name)) {
        return true;
    }
    // No visited types are remembered, so the derivations must not form a cycle.
    for (const TypeInfo* base : bases_) {
        if (base->derivesFrom(name)) {
            return true;
        }
    }
    return false;
}

bool TypeInfo::isListType() const {
    if (FoldEndsWith(name_, L"List")) {
        return true;
    }
    for (const TypeInfo* base : bases_) {
        if (base->isListType()) {
            return true;
        }
    }
    return false;
}

void TypeInfo::appendBaseNames(TextList& out) const {
    for (const TypeInfo* base : bases_) {
        out.push_back(base->name());
        base->appendBaseNames(out);
    }
}

void TypeRegistry::addDerivation(const Text& derived, const Text& base) {
    auto found = types_.find(derived);
    if (found == types_.end()) {
        found = types_.emplace(derived, std::make_unique<TypeInfo>(derived)).first;
    }
    const auto baseEntry = types_.find(base);
    // An unknown base is left out without a report, and registering it later does not add the
    // link.
    if (baseEntry != types_.end()) {
        found->second->addBase(baseEntry->second.get());
    }
}

void TypeRegistry::copyFrom(const TypeRegistry& source) {
    for (const auto& [name, type] : source.types_) {
        copyType(*type);
    }
}

// A type is copied once, with all its bases: a type reached again (as a base of a later type,
// or in key order after it was copied as a base) would otherwise get its bases a second time.
void TypeRegistry::copyType(const TypeInfo& type) {
    // Bases go first, since addDerivation below finds them only once they are registered here.
    for (const TypeInfo* base : type.bases()) {
        copyType(*base);
    }
    if (types_.find(type.name()) != types_.end()) {
        return;
    }
    if (type.bases().empty()) {
        addDerivation(type.name(), Text());
        return;
    }
    for (const TypeInfo* base : type.bases()) {
        addDerivation(type.name(), base->name());
    }
}

const TypeInfo* TypeRegistry::find(const Text& type) const {
    const auto found = types_.find(type);
    return found != types_.end() ? found->second.get() : nullptr;
}

void TypeRegistry::registerBuiltInTypes() {
    // Row order matters: each named base has its own row above the rows that use it. Module has
    // two rows and therefore two bases.
    static const wchar_t* const kDerivations[][2] = {
        {L"Resource", L""},       {L"IOResource", L"Resource"}, {L"ResourceList", L""},
        {L"Target", L"ResourceList"}, {L"Connector", L"ResourceList"}, {L"Module", L"Resource"},
        {L"Module", L"ResourceList"},
    };
    for (const auto& row : kDerivations) {
        addDerivation(Text(row[0]), Text(row[1]));
    }
}

} // namespace ovhw

/*
 * Translates between element names and the Element enumeration, in both directions. kNames is the
 * one list of pairs; at compile time HashedNames spreads it over kTable, which ElementOfName
 * probes for each name it is given, while ElementName walks the plain list. Building and probing
 * must use the same hash and the same step, or names would no longer be found.
 */
#include "EsiElements.h"

#include <array>
#include <cstddef>
#include <string_view>
#include <utility>

namespace qxecatddm {

namespace {

using NamedElement = std::pair<std::string_view, Element>;

// A new element needs its pair here as well as its enumerator; without the pair ElementOfName
// answers Other and the element is skipped. A name listed twice would be found only in its first
// pair.
constexpr NamedElement kNames[] = {
    NamedElement{"EtherCATInfo", Element::EtherCATInfo},
    NamedElement{"EtherCATModule", Element::EtherCATModule},
    NamedElement{"EtherCATDict", Element::EtherCATDict},
    NamedElement{"EtherCATDiag", Element::EtherCATDiag},
    NamedElement{"InfoReference", Element::InfoReference},
    NamedElement{"DictionaryFile", Element::DictionaryFile},
    NamedElement{"ModuleClass", Element::ModuleClass},
    NamedElement{"Vendor", Element::Vendor},
    NamedElement{"Id", Element::Id},
    NamedElement{"Name", Element::Name},
    NamedElement{"Descriptions", Element::Descriptions},
    NamedElement{"Groups", Element::Groups},
    NamedElement{"Group", Element::Group},
    NamedElement{"Type", Element::Type},
    NamedElement{"Devices", Element::Devices},
    NamedElement{"Device", Element::Device},
    NamedElement{"Modules", Element::Modules},
    NamedElement{"Module", Element::Module},
    NamedElement{"GroupType", Element::GroupType},
    NamedElement{"Profile", Element::Profile},
    NamedElement{"Dictionary", Element::Dictionary},
    NamedElement{"Objects", Element::Objects},
    NamedElement{"Object", Element::Object},
    NamedElement{"Index", Element::Index},
    NamedElement{"Info", Element::Info},
    NamedElement{"SubItem", Element::SubItem},
    NamedElement{"DefaultData", Element::DefaultData},
    NamedElement{"DefaultValue", Element::DefaultValue},
    NamedElement{"Fmmu", Element::Fmmu},
    NamedElement{"Sm", Element::Sm},
    NamedElement{"RxPdo", Element::RxPdo},
    NamedElement{"TxPdo", Element::TxPdo},
    NamedElement{"Entry", Element::Entry},
    NamedElement{"SubIndex", Element::SubIndex},
    NamedElement{"BitLen", Element::BitLen},
    NamedElement{"DataType", Element::DataType},
    NamedElement{"Comment", Element::Comment},
    NamedElement{"Exclude", Element::Exclude},
    NamedElement{"Mailbox", Element::Mailbox},
    NamedElement{"CoE", Element::CoE},
    NamedElement{"EoE", Element::EoE},
    NamedElement{"FoE", Element::FoE},
    NamedElement{"AoE", Element::AoE},
    NamedElement{"SoE", Element::SoE},
    NamedElement{"VoE", Element::VoE},
    NamedElement{"InitCmd", Element::InitCmd},
    NamedElement{"Transition", Element::Transition},
    NamedElement{"Data", Element::Data},
    NamedElement{"Dc", Element::Dc},
    NamedElement{"OpMode", Element::OpMode},
    NamedElement{"AssignActivate", Element::AssignActivate},
    NamedElement{"Eeprom", Element::Eeprom},
    NamedElement{"ByteSize", Element::ByteSize},
    NamedElement{"BootStrap", Element::BootStrap},
    NamedElement{"Slots", Element::Slots},
    NamedElement{"Slot", Element::Slot},
    NamedElement{"ModuleIdent", Element::ModuleIdent},
    NamedElement{"ModulePdoGroup", Element::ModulePdoGroup},
    NamedElement{"Watchdog", Element::Watchdog},
    NamedElement{"Divider", Element::Divider},
    NamedElement{"PdiWatchdog", Element::PdiWatchdog},
    NamedElement{"SmWatchdog", Element::SmWatchdog},
    NamedElement{"PhysicalReadWriteOffset", Element::PhysicalReadWriteOffset},
};

// Every start tag of a description looks its name up, so the look-up is a small open-addressing
// hash table built at compile time: mostly one probe and one comparison.
constexpr size_t kSlots = 256;

// The name must not be empty, since the first and the last character are read. For "Sm" the sum is
// 2*31 + 83*7 + 109*3 + 109 = 1079, which gives slot 55.
constexpr size_t SlotOf(std::string_view name) noexcept {
    const size_t length = name.size();
    const auto at = [&](size_t i) { return static_cast<size_t>(static_cast<unsigned char>(name[i])); };
    return (length * 31 + at(0) * 7 + at(length / 2) * 3 + at(length - 1)) % kSlots;
}

// Places each name at its hashed slot or, when that is taken, at the next free one, going round
// from 255 to 0.
constexpr std::array<NamedElement, kSlots> HashedNames() {
    std::array<NamedElement, kSlots> table{};
    for (const NamedElement& named : kNames) {
        size_t slot = SlotOf(named.first);
        // An empty name marks a free slot. The loop ends only because there are fewer names than
        // slots.
        while (!table[slot].first.empty()) {
            slot = (slot + 1) % kSlots;
        }
        table[slot] = named;
    }
    return table;
}

// Being constexpr, the table is complete before any code runs, so threads can read it without a
// lock.
constexpr std::array<NamedElement, kSlots> kTable = HashedNames();

} // namespace

// A linear search is enough here: the reader asks for a name only when it words a note. The result
// points at a string literal, so it ends in a zero and stays valid.
const char* ElementName(Element element) noexcept {
    for (const NamedElement& named : kNames) {
        if (named.second == element) {
            return named.first.data();
        }
    }
    return "";
}

Element ElementOfName(const char* name) noexcept {
    // Measured and compared here: names are short, and the library calls would cost more.
    size_t length = 0;
    while (name[length] != '\0') {
        ++length;
    }
    // SlotOf cannot take an empty name, so it is answered before the hash.
    if (length == 0) {
        return Element::Other;
    }
    // The table is well under a third full, so a probe always ends at a free slot, mostly soon.
    for (size_t slot = SlotOf(std::string_view(name, length));; slot = (slot + 1) % kSlots) {
        // Slots are not freed once filled, so meeting a free one proves that the name is not in
        // the table.
        const NamedElement& named = kTable[slot];
        if (named.first.empty()) {
            return Element::Other;
        }
        // Names of another length are ruled out without comparing characters, which also keeps the
        // loop below within both texts.
        if (named.first.size() == length) {
            size_t same = 0;
            while (same < length && named.first[same] == name[same]) {
                ++same;
            }
            if (same == length) {
                return named.second;
            }
        }
    }
}

} // namespace qxecatddm

#include "EsiElements.h"

#include <algorithm>
#include <array>
#include <utility>

namespace qxecatddm {

namespace {

using NamedElement = std::pair<std::string_view, Element>;

constexpr auto SortedNames() {
    std::array kNames{
        NamedElement{"EtherCATInfo", Element::EtherCATInfo},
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
    std::sort(kNames.begin(), kNames.end(), [](const NamedElement& a, const NamedElement& b) { return a.first < b.first; });
    return kNames;
}

constexpr auto kNames = SortedNames();

} // namespace

Element ElementOfName(std::string_view name) noexcept {
    const auto found = std::lower_bound(kNames.begin(), kNames.end(), name,
                                        [](const NamedElement& named, std::string_view key) { return named.first < key; });
    return found != kNames.end() && found->first == name ? found->second : Element::Other;
}

} // namespace qxecatddm

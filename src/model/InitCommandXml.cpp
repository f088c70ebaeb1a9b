/*
 * Converts init commands between a collection's list and Item elements that hold one Property per
 * field. Saving goes through the list and appends an Item for each command to the owner's element.
 * Loading picks the Items by type, reads each into a fresh command and gives the finished list to
 * the collection in a single call. Both directions use the same key names, and numbers are read
 * back in base 10.
 */
#include "model/InitCommandXml.h"

#include "model/CSDOCollectionLogicItem.h"
#include "model/ItemElement.h"
#include "model/PropertyText.h"
#include "qx/kfe/NumberConversion.h"
#include "xmldom/CElement.h"

#include <new>

namespace qx::ecat::configurator::logic {

using qx::kfe::StringBase;
using qx::px::xml::CElement;

namespace {

// These names are used for writing and for reading, so changing one makes the property of that
// name in existing documents unknown to the loader.
constexpr wchar_t kSourceState[] = L"ECAT.Slave.InitCmd.SourceState";
constexpr wchar_t kDestinationState[] = L"ECAT.Slave.InitCmd.DestinationState";
constexpr wchar_t kObjectIndex[] = L"ECAT.Slave.InitCmd.ObjectIndex";
constexpr wchar_t kObjectSubIndex[] = L"ECAT.Slave.InitCmd.ObjectSubIndex";
constexpr wchar_t kData[] = L"ECAT.Slave.InitCmd.Data";
constexpr wchar_t kComment[] = L"ECAT.Slave.InitCmd.Comment";
constexpr wchar_t kDependOnSlot[] = L"ECAT.Slave.InitCmd.DependOnSlot";
constexpr wchar_t kInitCmdType[] = L"ECATInitCmd";

// Sets the one field that belongs to the name. When a name occurs twice in an Item, the later text
// replaces the earlier one. The number conversions are chosen by field width: 8 bits for the
// subindex, 16 for the index and 32 for the states.
void ReadProperty(const StringBase<wchar_t>& name, const StringBase<wchar_t>& text, InitCmd& command) {
    if (name == kSourceState) {
        command.SourceState = qx::kfe::WStringToUInt32(text, 10);
    } else if (name == kDestinationState) {
        command.DestinationState = qx::kfe::WStringToUInt32(text, 10);
    } else if (name == kObjectIndex) {
        command.ObjectIndex = qx::kfe::WStringToUInt16(text, 10);
    } else if (name == kObjectSubIndex) {
        command.ObjectSubIndex = qx::kfe::WStringToUInt8(text, 10);
    } else if (name == kData) {
        command.Data = text;
    } else if (name == kComment) {
        command.Comment = text;
    } else if (name == kDependOnSlot) {
        command.DependOnSlot = PropertyTextToBoolean(text);
    }
}

InitCmd ReadInitCommand(const CElement& element) {
    // Starts from zeros and empty texts, which remain for properties the Item doesn't have.
    InitCmd command;
    for (const NamedElement& property : NamedPropertyElements(element)) {
        StringBase<wchar_t> text;
        property.element->GetText(text);
        ReadProperty(property.name, text, command);
    }
    return command;
}

} // namespace

void SaveInitCommands(const CSDOCollectionLogicItem* collection, CElement& element) {
    if (collection == nullptr) {
        return;
    }
    for (const InitCmd& command : collection->InitCommands()) {
        CElement* const item = AppendItemElement(element, L"ECAT.Slave.InitCmd", kInitCmdType);
        if (item == nullptr) {
            // Leaves out this command alone; the commands after it are still written.
            continue;
        }
        AddPropertyElement(*item, kSourceState, UInt32PropertyText(command.SourceState));
        AddPropertyElement(*item, kDestinationState, UInt32PropertyText(command.DestinationState));
        AddPropertyElement(*item, kObjectIndex, UInt32PropertyText(command.ObjectIndex));
        AddPropertyElement(*item, kObjectSubIndex, UInt32PropertyText(command.ObjectSubIndex));
        AddPropertyElement(*item, kData, command.Data);
        AddPropertyElement(*item, kComment, command.Comment);
        // The text has to be one that PropertyTextToBoolean accepts, since ReadProperty uses it to
        // read the flag back.
        AddPropertyElement(*item, kDependOnSlot, BooleanPropertyText(command.DependOnSlot));
    }
}

void LoadInitCommands(const std::vector<CElement*>& elements, CSDOCollectionLogicItem* collection) {
    if (collection == nullptr) {
        return;
    }
    // The commands are gathered here first, so a number that can't be converted ends the load
    // before the collection is touched.
    std::vector<InitCmd> commands;
    for (const CElement* element : elements) {
        StringBase<wchar_t> type;
        // Null entries, elements without a Type and Items of other types are passed over, which is
        // why callers can hand in a mixed list.
        if (element != nullptr && ReadAttribute(*element, L"Type", type) && type == kInitCmdType) {
            commands.push_back(ReadInitCommand(*element));
        }
    }
    // Any answer other than 0 is reported as lack of memory.
    if (collection->SetInitCommands(commands) != 0) {
        throw std::bad_alloc();
    }
}

} // namespace qx::ecat::configurator::logic


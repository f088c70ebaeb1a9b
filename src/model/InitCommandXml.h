#pragma once

#include <vector>

namespace qx::px::xml {
class CElement;
}

// The XML form of init commands: one Item element with Name "ECAT.Slave.InitCmd" and Type
// "ECATInitCmd" per command (slaves and modules alike), appended to its owner's Item element.
namespace qx::ecat::configurator::logic {

class CSDOCollectionLogicItem;

// Appends the Item of every command of collection to element, in list order; nothing for a null
// collection. A command whose Item cannot be made for want of memory is left out, as other
// elements of the XML form are.
void SaveInitCommands(const CSDOCollectionLogicItem* collection, qx::px::xml::CElement& element);

// Replaces the commands of collection by those read from the elements of Type "ECATInitCmd" (any
// case), whatever else the list holds; no such element empties the list. Nothing for a null
// collection. Property names compare without regard to case; unknown ones are passed over.
// Throws qx::kfe::exception::UnableToConvert for a number too large for its field or a
// DependOnSlot text other than "True" or "False", and std::bad_alloc.
void LoadInitCommands(const std::vector<qx::px::xml::CElement*>& elements, CSDOCollectionLogicItem* collection);

} // namespace qx::ecat::configurator::logic

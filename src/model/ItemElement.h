#pragma once

#include "model/CCommonLogicItem.h"
#include "qx/kfe/StringBase.h"

#include <memory>

namespace qx::px::xml {
class CElement;
}

// The elements of the XML form of logic items: an Item element with the attributes Name and Type,
// and Property children with the attribute Name and the value as their text.
namespace qx::ecat::configurator::logic {

// A free Item element with Name and Type; element is null when memory runs out.
void CreateItemElement(const qx::kfe::StringBase<wchar_t>& name, const qx::kfe::StringBase<wchar_t>& typeName,
                       std::unique_ptr<qx::px::xml::CElement>& element);

// Appends a Property element with Name = key and a text child holding value (also when value is
// empty). When memory runs out the Property is left out.
void AddPropertyElement(qx::px::xml::CElement& parent, const qx::kfe::StringBase<wchar_t>& key,
                        const qx::kfe::StringBase<wchar_t>& value);

// The element's Name and Type attributes: both empty when Name is absent, the type name empty when
// Type is absent.
void ReadItemElement(const qx::px::xml::CElement& element, qx::kfe::StringBase<wchar_t>& name,
                     qx::kfe::StringBase<wchar_t>& typeName);

// Clears properties and fills it from the direct Property children (name without regard to case)
// in document order: each one with a Name and exactly one text child sets that key (a later one
// with the same key wins); others are passed over.
void ReadPropertyElements(const qx::px::xml::CElement& element, PropertyMap& properties);

} // namespace qx::ecat::configurator::logic

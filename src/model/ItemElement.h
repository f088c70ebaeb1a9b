#pragma once

#include "model/CCommonLogicItem.h"
#include "qx/kfe/StringBase.h"

#include <memory>
#include <vector>

namespace qx::px::xml {
class CElement;
}

// The elements of the XML form of logic items: an Item element with the attributes Name and Type,
// and Property children with the attribute Name and the value as their text.
namespace qx::ecat::configurator::logic {

// A free Item element with Name and Type; element is null when memory runs out.
void CreateItemElement(const qx::kfe::StringBase<wchar_t>& name, const qx::kfe::StringBase<wchar_t>& typeName,
                       std::unique_ptr<qx::px::xml::CElement>& element);

// A new Item element with Name and Type, appended to parent, which owns it: the element, or null
// when memory runs out or parent refuses it.
qx::px::xml::CElement* AppendItemElement(qx::px::xml::CElement& parent,
                                         const qx::kfe::StringBase<wchar_t>& name,
                                         const qx::kfe::StringBase<wchar_t>& typeName);

// Appends a Property element with Name = key and a text child holding value (also when value is
// empty). When memory runs out the Property is left out.
void AddPropertyElement(qx::px::xml::CElement& parent, const qx::kfe::StringBase<wchar_t>& key,
                        const qx::kfe::StringBase<wchar_t>& value);

// The element's Name and Type attributes: both empty when Name is absent, the type name empty when
// Type is absent.
void ReadItemElement(const qx::px::xml::CElement& element, qx::kfe::StringBase<wchar_t>& name,
                     qx::kfe::StringBase<wchar_t>& typeName);

// The value of the element's attribute of that name: false, value untouched, when there is none.
bool ReadAttribute(const qx::px::xml::CElement& element, const wchar_t* name,
                   qx::kfe::StringBase<wchar_t>& value);

// A Property element with its Name.
struct NamedElement {
    qx::kfe::StringBase<wchar_t> name;
    const qx::px::xml::CElement* element;
};

// The direct Property children (name without regard to case) that have a Name, in document
// order; the others are passed over. Throws std::bad_alloc, also when the children cannot be
// listed: an item read without its properties would pass for one whose properties are empty.
std::vector<NamedElement> NamedPropertyElements(const qx::px::xml::CElement& element);

// Clears properties and fills it from the direct Property children (name without regard to case)
// in document order: each one with a Name and exactly one text child sets that key (a later one
// with the same key wins); others are passed over.
void ReadPropertyElements(const qx::px::xml::CElement& element, PropertyMap& properties);

} // namespace qx::ecat::configurator::logic

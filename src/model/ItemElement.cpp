/*
 * Builds and reads the Item and Property elements of the XML form. When writing, a new node stays
 * in a unique_ptr until its parent accepts it and is then released to the parent; a refused node
 * is freed on return. Lack of memory while an element is built leaves that element out without an
 * exception, whereas reading throws std::bad_alloc so that a partial result isn't taken for a full
 * one. NamedPropertyElements is the common first step for reading properties.
 */
#include "model/ItemElement.h"

#include "xmldom/CAttribute.h"
#include "xmldom/CElement.h"
#include "xmldom/XmlResult.h"

#include <new>
#include <utility>

namespace qx::ecat::configurator::logic {

using qx::kfe::StringBase;
using qx::px::xml::CAttribute;
using qx::px::xml::CElement;
using qx::px::xml::XmlOk;

namespace {

// Throws std::bad_alloc; any other refusal leaves the attribute out, as a refused child is.
void AddAttribute(CElement& element, const wchar_t* name, const StringBase<wchar_t>& value) {
    auto attribute = std::make_unique<CAttribute>(name, value);
    // Ownership passes to the element only on XmlOk. Releasing earlier would leak a refused
    // attribute, and not releasing would free an accepted one twice.
    if (element.AddAttribute(attribute.get()) == XmlOk) {
        attribute.release();
    }
}

} // namespace

void CreateItemElement(const StringBase<wchar_t>& name, const StringBase<wchar_t>& typeName,
                       std::unique_ptr<CElement>& element) {
    element.reset();
    try {
        // The Item is put together in a local pointer and moved out last, so the caller gets
        // either null or an Item that went through both attribute steps.
        auto item = std::make_unique<CElement>(L"Item");
        AddAttribute(*item, L"Name", name);
        AddAttribute(*item, L"Type", typeName);
        element = std::move(item);
    } catch (const std::bad_alloc&) {
        element.reset();
    }
}

CElement* AppendItemElement(CElement& parent, const StringBase<wchar_t>& name,
                            const StringBase<wchar_t>& typeName) {
    std::unique_ptr<CElement> item;
    CreateItemElement(name, typeName, item);
    // The parent takes the node only when AppendChild answers XmlOk; the pointer returned after
    // that is borrowed from the parent. In the other case item still owns the node and frees it.
    if (item == nullptr || parent.AppendChild(item.get()) != XmlOk) {
        return nullptr;
    }
    return item.release();
}

void AddPropertyElement(CElement& parent, const StringBase<wchar_t>& key, const StringBase<wchar_t>& value) {
    try {
        auto property = std::make_unique<CElement>(L"Property");
        AddAttribute(*property, L"Name", key);
        // The text is set before the Property is attached, so a refused text leaves no empty
        // Property in the parent.
        if (property->SetText(value) != XmlOk) {
            return;
        }
        if (parent.AppendChild(property.get()) == XmlOk) {
            property.release();
        }
    } catch (const std::bad_alloc&) {
    }
}

// When the attribute isn't found, value keeps what the caller had in it.
bool ReadAttribute(const CElement& element, const wchar_t* name, StringBase<wchar_t>& value) {
    CAttribute* attribute = nullptr;
    if (element.FindAttribute(name, attribute) != XmlOk) {
        return false;
    }
    value = attribute->GetValue();
    return true;
}

// The result pairs each name with a pointer into the document, so it must not be used after the
// elements are gone. Properties without a Name are left out.
std::vector<NamedElement> NamedPropertyElements(const CElement& element) {
    std::vector<CElement*> properties;
    if (element.GetElementsByPath(StringBase<wchar_t>(L"Property"), properties) == qx::px::xml::XmlOutOfMemory) {
        throw std::bad_alloc();
    }
    std::vector<NamedElement> named;
    for (const CElement* property : properties) {
        StringBase<wchar_t> name;
        if (ReadAttribute(*property, L"Name", name)) {
            named.push_back({std::move(name), property});
        }
    }
    return named;
}

void ReadItemElement(const CElement& element, StringBase<wchar_t>& name, StringBase<wchar_t>& typeName) {
    // Without a Name both texts are emptied, even if the element has a Type. With a Name, a
    // missing Type empties only typeName.
    if (!ReadAttribute(element, L"Name", name)) {
        name = L"";
        typeName = L"";
        return;
    }
    if (!ReadAttribute(element, L"Type", typeName)) {
        typeName = L"";
    }
}

void ReadPropertyElements(const CElement& element, PropertyMap& properties) {
    properties.clear();
    for (const NamedElement& property : NamedPropertyElements(element)) {
        StringBase<wchar_t> value;
        // A property whose text can't be read gets no entry in the map, which differs from an
        // entry with an empty text. If a name occurs twice, the last readable text stays.
        if (property.element->GetText(value) == XmlOk) {
            properties[property.name] = value;
        }
    }
}

} // namespace qx::ecat::configurator::logic

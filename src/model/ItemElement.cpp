#include "model/ItemElement.h"

#include "xmldom/CAttribute.h"
#include "xmldom/CElement.h"
#include "xmldom/XmlResult.h"

#include <new>
#include <vector>

namespace qx::ecat::configurator::logic {

using qx::kfe::StringBase;
using qx::px::xml::CAttribute;
using qx::px::xml::CElement;
using qx::px::xml::XmlOk;

namespace {

// Throws std::bad_alloc; any other refusal leaves the attribute out, as a refused child is.
void AddAttribute(CElement& element, const wchar_t* name, const StringBase<wchar_t>& value) {
    auto attribute = std::make_unique<CAttribute>(name, value);
    if (element.AddAttribute(attribute.get()) == XmlOk) {
        attribute.release();
    }
}

bool ReadAttribute(const CElement& element, const wchar_t* name, StringBase<wchar_t>& value) {
    CAttribute* attribute = nullptr;
    if (element.FindAttribute(name, attribute) != XmlOk) {
        return false;
    }
    value = attribute->GetValue();
    return true;
}

} // namespace

void CreateItemElement(const StringBase<wchar_t>& name, const StringBase<wchar_t>& typeName,
                       std::unique_ptr<CElement>& element) {
    element.reset();
    try {
        auto item = std::make_unique<CElement>(L"Item");
        AddAttribute(*item, L"Name", name);
        AddAttribute(*item, L"Type", typeName);
        element = std::move(item);
    } catch (const std::bad_alloc&) {
        element.reset();
    }
}

void AddPropertyElement(CElement& parent, const StringBase<wchar_t>& key, const StringBase<wchar_t>& value) {
    try {
        auto property = std::make_unique<CElement>(L"Property");
        AddAttribute(*property, L"Name", key);
        if (property->SetText(value) != XmlOk) {
            return;
        }
        if (parent.AppendChild(property.get()) == XmlOk) {
            property.release();
        }
    } catch (const std::bad_alloc&) {
    }
}

void ReadItemElement(const CElement& element, StringBase<wchar_t>& name, StringBase<wchar_t>& typeName) {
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
    std::vector<CElement*> elements;
    if (element.GetElementsByPath(StringBase<wchar_t>(L"Property"), elements) == qx::px::xml::XmlOutOfMemory) {
        // An item read without its properties would pass for one whose properties are empty.
        throw std::bad_alloc();
    }
    for (const CElement* property : elements) {
        StringBase<wchar_t> key;
        if (!ReadAttribute(*property, L"Name", key)) {
            continue;
        }
        StringBase<wchar_t> value;
        if (property->GetText(value) == XmlOk) {
            properties[key] = value;
        }
    }
}

} // namespace qx::ecat::configurator::logic

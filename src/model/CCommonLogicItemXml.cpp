/*
 * Writes a logic item and its subtree as XML elements, reads an item back from a document's root,
 * and folds the item into a checksum. Writing runs from SerializeToDocument into SerializeItem,
 * which adds the item's own properties, then its children, then the class's extra elements, and
 * recurses through SerializeChildItems. Reading keeps the same order. The properties pass through
 * the property map both ways, so StoreProperties has to run before the map is written and
 * LoadProperties after it is filled.
 */
#include "model/CCommonLogicItem.h"

#include "model/ItemElement.h"
#include "model/LogicResult.h"
#include "model/PropertyText.h"
#include "xmldom/CAttribute.h"
#include "xmldom/CElement.h"
#include "xmldom/XmlResult.h"

// The XML form and the checksum of the common logic item.
namespace qx::ecat::configurator::logic {

using qx::kfe::StringBase;
using qx::px::xml::CDoc;
using qx::px::xml::CDocPtr;
using qx::px::xml::CElement;
using qx::px::xml::XmlOk;

namespace {

// A refused element stays with the caller, who deletes it.
void AppendElement(qx::px::xml::CNode& parent, std::unique_ptr<CElement>& child) {
    if (parent.AppendChild(child.get()) == XmlOk) {
        // The parent owns the element from here on, so the unique_ptr must let go or the element
        // would be deleted twice.
        child.release();
    }
}

} // namespace

std::uint32_t CCommonLogicItem::GetChecksum(bool recursive) {
    ChecksumState state = 0;
    if (AddToChecksum(state) < 0) {
        return 0;
    }
    if (recursive) {
        // Sorting first keeps the order in which children were added out of the result where a
        // class derives its sort key from something other than its list position.
        SortChildrenBySortKey();
        for (const auto& child : children_) {
            // A child whose own fold failed answers 0 and so contributes the text "0"; it does not
            // make this item's checksum fail.
            if (AddTextToChecksum(UInt32PropertyText(child->GetChecksum(recursive)), state) < 0) {
                return 0;
            }
        }
    }
    return state;
}

void CCommonLogicItem::SerializeChildren(CElement& element) {
    SerializeChildItems(element);
    // A collection gets no element of its own here: its children are written beside the item's own
    // children, directly under the item's element.
    for (const auto& collection : collections_) {
        if (collection != nullptr) {
            collection->SerializeChildItems(element);
        }
    }
}

void CCommonLogicItem::SerializeChildItems(CElement& element) {
    for (const auto& child : children_) {
        if (child != nullptr) {
            std::unique_ptr<CElement> childElement;
            child->SerializeItem(childElement, true);
            AppendElement(element, childElement);
        }
    }
}

void CCommonLogicItem::SerializeItem(std::unique_ptr<CElement>& element, bool withChildren) {
    element.reset();
    if (!CanSerialize()) {
        return;
    }
    PrepareSerialize();
    BuildItemElement(element);
    if (element == nullptr) {
        return;
    }
    if (withChildren) {
        SerializeChildren(*element);
    }
    SerializeExtra(*element);
}

void CCommonLogicItem::BuildItemElement(std::unique_ptr<CElement>& element) {
    // Refreshes the map from the fields. Keys that StoreProperties does not set are still written
    // below, with the value they already hold.
    StoreProperties();
    CreateItemElement(name_, GetTypeName(), element);
    if (element == nullptr) {
        return;
    }
    for (const auto& [key, value] : properties_) {
        AddPropertyElement(*element, key, value);
    }
}

std::int32_t CCommonLogicItem::SerializeToDocument(CDocPtr& document, bool withChildren) {
    document.reset();
    CDocPtr created(new CDoc);
    std::unique_ptr<CElement> root;
    SerializeItem(root, withChildren);
    if (root != nullptr) {
        auto revision = std::make_unique<qx::px::xml::CAttribute>(L"Revision", L"00000001");
        if (root->AddAttribute(revision.get()) == XmlOk) {
            revision.release();
        }
        AppendElement(*created, root);
    }
    document = created;
    return LogicOk;
}

std::int32_t CCommonLogicItem::LoadFromDocument(const CDocPtr& document, bool withChildren) {
    CElement* root = nullptr;
    if (document == nullptr || document->GetRootElement(root) != XmlOk) {
        return LogicNoDocumentElement;
    }
    // A root of another type leaves the properties alone, yet LoadChildren and LoadExtra still run
    // and the answer is still LogicOk.
    LoadFromItemElement(*root);
    if (withChildren) {
        LoadChildren(*root);
    }
    LoadExtra(*root);
    return LogicOk;
}

void CCommonLogicItem::LoadFromItemElement(const CElement& element) {
    StringBase<wchar_t> name;
    StringBase<wchar_t> typeName;
    ReadItemElement(element, name, typeName);
    if (typeName == GetTypeName()) {
        ReadPropertyElements(element, properties_);
        LoadProperties();
    }
}

} // namespace qx::ecat::configurator::logic

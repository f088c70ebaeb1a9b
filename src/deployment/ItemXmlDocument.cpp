/*
 * Turns the bytes of a package entry into an XML document and reads the type GUID out of item
 * names. ReadItemXmlDocument fetches the bytes and passes them to ParseXmlDocument, which hands
 * out its document only after a complete parse, so a failed one leaves no partial tree behind.
 * Exceptions are turned into result codes, or into the all-zero GUID.
 */
#include "deployment/ItemXmlDocument.h"

#include "qx/kfe/Guid.h"
#include "xmldom/CXmlParser.h"

#include <objbase.h>

#include <new>

namespace qx::ecat::configurator::ov {
namespace {

constexpr HRESULT kOutOfMemory = static_cast<HRESULT>(0x80054401);
constexpr HRESULT kNotAvailable = static_cast<HRESULT>(0x80054402);

// Owns what the entry hands out.
struct TaskBlock {
    BYTE* bytes = nullptr;
    ~TaskBlock() { ::CoTaskMemFree(bytes); }
};

} // namespace

HRESULT ParseXmlDocument(const qx::kfe::SharedBuffer& bytes, qx::px::xml::CDocPtr& document) noexcept try {
    document.reset();
    qx::px::xml::CDocPtr parsed(new qx::px::xml::CDoc());
    qx::px::xml::CXmlParser parser;
    const std::int32_t status = parser.Parse(bytes, *parsed);
    if (status != 0) {
        return static_cast<HRESULT>(status);
    }
    document = parsed;
    return S_OK;
} catch (const std::bad_alloc&) {
    return kOutOfMemory;
} catch (...) {
    return E_FAIL;
}

HRESULT ReadItemXmlDocument(DeploymentPackageEntry* entry, qx::px::xml::CDocPtr& document) noexcept try {
    if (entry == nullptr) {
        return E_POINTER;
    }
    // Declared before the block and the buffer, so it is destroyed after them: the bytes are freed
    // first, then the entry is released.
    struct Releaser {
        DeploymentPackageEntry* entry;
        ~Releaser() { entry->Release(); }
    } releaser{entry};
    TaskBlock block;
    ULONG count = 0;
    // On this path the caller's document keeps its old content, since only ParseXmlDocument
    // empties it.
    if (FAILED(entry->GetBytes(&block.bytes, &count)) || count == 0 || block.bytes == nullptr) {
        return kNotAvailable;
    }
    const qx::kfe::SharedBuffer bytes(block.bytes, count);
    return ParseXmlDocument(bytes, document);
} catch (const std::bad_alloc&) {
    return kOutOfMemory;
}

GUID GuidFromItemName(const qx::kfe::StringBase<wchar_t>& text) noexcept {
    GUID type{};
    try {
        // In "A__B__{T}" the last "__" is at 4, so the GUID text starts at 6.
        const auto separator = text.RFind(qx::kfe::StringBase<wchar_t>(L"__"));
        const qx::kfe::StringBase<wchar_t> guidText =
            separator == qx::kfe::StringBase<wchar_t>::npos ? text : text.Substr(separator + 2);
        if (qx::kfe::GuidFromString(guidText.c_str(), &type) != 0) {
            type = GUID{};
        }
    } catch (...) {
        type = GUID{};
    }
    return type;
}

} // namespace qx::ecat::configurator::ov

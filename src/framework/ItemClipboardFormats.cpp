/*
 * Maps the item formats to registered clipboard names and adds them to a format list in a fixed
 * order: the item's own formats, the two optional ones, then the standard text formats.
 */
#include "framework/ItemClipboardFormats.h"

namespace {

const char* FormatName(ItemClipboardFormat format) noexcept {
    switch (format) {
    case ItemClipboardFormat::kItemId:
        return "QxSYX";
    case ItemClipboardFormat::kIdentityText:
        return "QxSYX_QXIM";
    case ItemClipboardFormat::kRelvane:
        return "QxRelvane";
    case ItemClipboardFormat::kOpc:
        return "QxOPC";
    }
    // A value that matches no case gets the same name as kItemId.
    return "QxSYX";
}

} // namespace

CLIPFORMAT RegisterItemClipboardFormat(ItemClipboardFormat format) noexcept {
    // Registering a name again returns the same number, and registered numbers lie in 0xC000 to
    // 0xFFFF, so they fit the 16-bit CLIPFORMAT.
    return static_cast<CLIPFORMAT>(::RegisterClipboardFormatA(FormatName(format)));
}

HRESULT AddItemClipboardFormats(CzrIEnumFORMATETC& list, bool offersRelvane, bool offersOpc) noexcept {
    // All four names are registered whatever the flags say; offered only decides what enters the
    // list.
    const struct {
        CLIPFORMAT format;
        bool offered;
    } entries[] = {
        {RegisterItemClipboardFormat(ItemClipboardFormat::kItemId), true},
        {RegisterItemClipboardFormat(ItemClipboardFormat::kIdentityText), true},
        {RegisterItemClipboardFormat(ItemClipboardFormat::kRelvane), offersRelvane},
        {RegisterItemClipboardFormat(ItemClipboardFormat::kOpc), offersOpc},
        {CF_UNICODETEXT, true},
        {CF_TEXT, true},
    };
    for (const auto& entry : entries) {
        if (!entry.offered) {
            continue;
        }
        const HRESULT result = list.Add(CqxFORMATETC(entry.format));
        if (FAILED(result)) {
            // Formats added before the failure stay in the list.
            return result;
        }
    }
    return S_OK;
}

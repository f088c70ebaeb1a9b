/*
 * Records the rows an item adds to its menu, copying each descriptor's texts so that the rows
 * outlive the call.
 */
#include "HostMenuTarget.h"

#include "HostGuard.h"

#include <cstring>

namespace {

std::wstring TextOf(BSTR text) {
    // Built with the BSTR's own length, so embedded nulls survive.
    return text != nullptr ? std::wstring(text, SysStringLen(text)) : std::wstring();
}

} // namespace

bool HostSameCommand(const CzrCommandId& a, const CzrCommandId& b) noexcept {
    // A 16-byte GUID and a 4-byte index fill the 20 bytes, so no padding can disturb the
    // comparison.
    return std::memcmp(&a, &b, sizeof(CzrCommandId)) == 0;
}

IUnknown* HostMenuTarget::HostQueryInterface(REFIID iid) noexcept {
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, __uuidof(IzrMenuTarget))) {
        return static_cast<IzrMenuTarget*>(this);
    }
    return nullptr;
}

HRESULT STDMETHODCALLTYPE HostMenuTarget::AddItem(const CzrMenuItemDescriptor* item) noexcept try {
    if (item == nullptr) {
        return E_POINTER;
    }
    HostMenuRow row;
    row.mask = item->mask;
    if ((item->mask & CzrMenuItemDescriptor::kHasCommand) != 0) {
        row.command = item->command;
    }
    if ((item->mask & CzrMenuItemDescriptor::kHasText) != 0) {
        row.text = TextOf(item->text);
    }
    row.kind = item->kind;
    // Needs both the bit and an icon; only the fact is kept, not the icon.
    row.hasIcon = (item->mask & CzrMenuItemDescriptor::kHasIcon) != 0 && item->icon != nullptr;
    row.parent = item->parent;
    row.position = item->position;
    if ((item->mask & CzrMenuItemDescriptor::kHasSecondText) != 0) {
        row.secondText = TextOf(item->secondText);
    }
    if ((item->mask & CzrMenuItemDescriptor::kHasGroup) != 0) {
        row.group = item->group;
        row.order = item->order;
    }
    // Added last, so a throw while copying a text leaves the earlier rows unchanged.
    rows_.push_back(std::move(row));
    return S_OK;
} HOST_CATCH_RETURN()

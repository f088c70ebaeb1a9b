/*
 * Sends menu and command requests to the item UI of an item's object, and turns command identities
 * into text and back. Each request queries the interface afresh and returns a failed lookup before
 * anything is sent. Results reach the caller's out parameters only when the call succeeded.
 */
#include "HostItemCommands.h"

#include "HostProjectItem.h"
#include "host/ItemUI.h"

#include <objbase.h>

#include <charconv>
#include <new>

namespace {

HRESULT ItemUIOf(const HostProjectItem& item, HostComPtr<IzrItemUI>& itemUI) noexcept {
    if (item.ItemObject() == nullptr) {
        return E_NOINTERFACE;
    }
    return itemUI.QueryFrom(item.ItemObject());
}

} // namespace

HRESULT BuildItemMenu(const HostProjectItem& item, std::vector<HostMenuRow>& rows) noexcept try {
    HostComPtr<IzrItemUI> itemUI;
    HRESULT result = ItemUIOf(item, itemUI);
    if (FAILED(result)) {
        return result;
    }
    const HostComPtr<HostMenuTarget> target = HostMenuTarget::Create();
    result = itemUI->BuildPopupMenu(0, target.Get());
    if (SUCCEEDED(result)) {
        // Rows gathered before a failed build go away with the target, and the caller's vector
        // keeps its old content.
        rows = target->Rows();
    }
    return result;
} catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
}

HRESULT QueryCommandEnabled(const HostProjectItem& item, const CzrCommandId& command, bool& enabled) noexcept {
    HostComPtr<IzrItemUI> itemUI;
    const HRESULT found = ItemUIOf(item, itemUI);
    if (FAILED(found)) {
        return found;
    }
    CommandStatusRecord status{};
    status.command = command;
    status.flags = CommandStatusRecord::kEnabled;
    const HRESULT result = itemUI->QueryCommandStatus(&status);
    if (SUCCEEDED(result)) {
        enabled = (status.flags & CommandStatusRecord::kEnabled) != 0;
    }
    return result;
}

HRESULT ExecuteItemCommand(const HostProjectItem& item, const CzrCommandId& command) noexcept {
    HostComPtr<IzrItemUI> itemUI;
    const HRESULT found = ItemUIOf(item, itemUI);
    if (FAILED(found)) {
        return found;
    }
    return itemUI->ExecuteCommand(command);
}

std::wstring CommandIdText(const CzrCommandId& command) {
    // The braced GUID takes 38 characters and a terminator, so 40 is enough.
    wchar_t group[40] = {};
    ::StringFromGUID2(command.group, group, 40);
    return std::wstring(group) + L":" + std::to_wstring(command.index);
}

std::optional<CzrCommandId> ReadCommandIdText(std::wstring_view text) noexcept {
    constexpr size_t kGuidLength = 38;
    // The shortest text is 38 characters of GUID, the colon and one digit, 40 in all. The size is
    // tested first so that reading the colon's place stays in range.
    if (text.size() < kGuidLength + 2 || text[kGuidLength] != L':') {
        return std::nullopt;
    }
    // CLSIDFromString needs a terminated string, which a view does not promise; the extra zeroed
    // element supplies the terminator.
    wchar_t group[kGuidLength + 1] = {};
    text.copy(group, kGuidLength);
    CzrCommandId command{};
    if (FAILED(::CLSIDFromString(group, &command.group))) {
        return std::nullopt;
    }
    const std::wstring_view digits = text.substr(kGuidLength + 1);
    // Ten digits hold every 32-bit index; from_chars then catches an index past it.
    char index[10] = {};
    if (digits.size() > sizeof index) {
        return std::nullopt;
    }
    for (size_t i = 0; i < digits.size(); ++i) {
        // Tested while still wide: the cast keeps only the low byte, so U+0131 would otherwise
        // turn into the digit 1.
        if (digits[i] < L'0' || digits[i] > L'9') {
            return std::nullopt;
        }
        index[i] = static_cast<char>(digits[i]);
    }
    const char* end = index + digits.size();
    const auto [stop, error] = std::from_chars(index, end, command.index);
    // 4294967295 passes, while 4294967296 also has ten digits but is reported as out of range.
    if (error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return command;
}

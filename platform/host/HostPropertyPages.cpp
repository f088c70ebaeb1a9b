/*
 * Writes the edits of a set of confirmed pages into their property bags. The confirmations are
 * checked over the whole set before the first write, and then each edit goes through Write, which
 * picks the bag's setter by the value's type. A failing setter ends the run, and what was written
 * before it stays written.
 */
#include "HostPropertyPages.h"

#include <algorithm>

namespace {

HRESULT Write(IovProjectPropertyBag& bag, const std::wstring& key, const HostProperty& value) noexcept {
    constexpr ULONG kPersist = 1;
    // A type that matches no case leaves the switch and ends as E_UNEXPECTED, with the bag
    // untouched.
    switch (value.type) {
        case HostProperty::Type::Bool:
            return bag.SetBool(key.c_str(), value.number != 0 ? TRUE : FALSE, kPersist);
        case HostProperty::Type::Int32:
            return bag.SetInt32(key.c_str(), static_cast<LONG>(value.number), kPersist);
        case HostProperty::Type::UInt32:
            return bag.SetUInt32(key.c_str(), static_cast<ULONG>(value.number), kPersist);
        case HostProperty::Type::Int64:
            return bag.SetInt64(key.c_str(), value.number, kPersist);
        case HostProperty::Type::Text:
            return bag.SetText(key.c_str(), value.text.c_str(), kPersist);
    }
    return E_UNEXPECTED;
}

} // namespace

HRESULT ApplyPropertyPages(const std::vector<HostProgramScript>& pages, IovProjectPropertyBag* const* bags) noexcept {
    if (!pages.empty() && bags == nullptr) {
        return E_POINTER;
    }
    if (std::any_of(pages.begin(), pages.end(), [](const HostProgramScript& page) { return !page.confirmed; })) {
        return S_FALSE;
    }
    for (size_t i = 0; i < pages.size(); ++i) {
        if (pages[i].edits.empty()) {
            continue;
        }
        // A bag is needed just where there is something to write: a null entry passes for a page
        // without edits.
        if (bags[i] == nullptr) {
            return E_POINTER;
        }
        for (const auto& [key, value] : pages[i].edits) {
            const HRESULT written = Write(*bags[i], key, value);
            if (FAILED(written)) {
                return written;
            }
        }
    }
    return S_OK;
}

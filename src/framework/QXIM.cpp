/*
 * Manages the identity record's owned name and type array, and orders records and writes them as
 * text. Copy is the one deep copy, used by the copy constructor and CopyInit; copy assignment goes
 * through that constructor and then moves the result in with TakeFrom. Init overwrites without
 * freeing and Clear frees first, so Init belongs on raw or emptied memory and Clear on a live
 * record.
 */
#include "framework/QXIM.h"

#include "framework/FurtherTypes.h"
#include "framework/GuidLess.h"
#include "framework/GuidText.h"
#include "qx/kfe/StringCompare.h"

#include <objbase.h>

#include <cwchar>
#include <new>

namespace {

constexpr GUID kNoGuid{};

UINT NameLength(BSTR name) noexcept {
    return name != nullptr ? ::SysStringLen(name) : 0;
}

} // namespace

QXIM::QXIM(const QXIM& other) {
    Init();
    if (FAILED(Copy(*this, other))) {
        // Copy may have allocated one part before the other failed, and no destructor runs after a
        // throwing constructor.
        Clear();
        throw std::bad_alloc();
    }
}

QXIM::QXIM(QXIM&& other) noexcept {
    Init();
    TakeFrom(other);
}

QXIM& QXIM::operator=(const QXIM& other) {
    if (this != &other) {
        QXIM copy(other);
        // Clear resets cbSize to 52, so this record's own value is saved and put back.
        const ULONG size = cbSize;
        Clear();
        cbSize = size;
        TakeFrom(copy);
    }
    return *this;
}

QXIM& QXIM::operator=(QXIM&& other) noexcept {
    if (this != &other) {
        const ULONG size = cbSize;
        Clear();
        cbSize = size;
        TakeFrom(other);
    }
    return *this;
}

void QXIM::Init() noexcept {
    cbSize = sizeof(QXIM);
    name = nullptr;
    id = kNoGuid;
    number = 0;
    type = kNoGuid;
    furtherTypes = nullptr;
    furtherTypeCount = 0;
}

void QXIM::Clear() noexcept {
    if (name != nullptr) {
        ::SysFreeString(name);
    }
    if (furtherTypes != nullptr) {
        ::CoTaskMemFree(furtherTypes);
    }
    Init();
}

// Frees nothing that this record holds, so the callers run Init or Clear first. Blanking other
// afterwards keeps its destructor from freeing the moved blocks.
void QXIM::TakeFrom(QXIM& other) noexcept {
    name = other.name;
    id = other.id;
    number = other.number;
    type = other.type;
    furtherTypes = other.furtherTypes;
    furtherTypeCount = other.furtherTypeCount;
    const ULONG otherSize = other.cbSize;
    other.Init();
    other.cbSize = otherSize;
}

HRESULT QXIM::Copy(QXIM& destination, const QXIM& source) noexcept {
    // Without this check a self-copy would free the name and the array before reading them.
    if (&destination == &source) {
        return S_OK;
    }
    HRESULT result = S_OK;

    if (destination.name != nullptr) {
        ::SysFreeString(destination.name);
        // Cleared at once, so that an empty source name or a failed allocation leaves no pointer
        // to freed memory.
        destination.name = nullptr;
    }
    destination.id = source.id;
    if (NameLength(source.name) > 0) {
        destination.name = ::SysAllocString(source.name);
        if (destination.name == nullptr) {
            // Only noted, not returned, so that the remaining fields are still copied.
            result = E_OUTOFMEMORY;
        }
    }
    destination.number = source.number;
    destination.type = source.type;

    if (destination.furtherTypes != nullptr) {
        ::CoTaskMemFree(destination.furtherTypes);
    }
    destination.furtherTypes = CopyFurtherTypes(source.furtherTypes, source.furtherTypeCount);
    // A count never stands without its array. A source count without an array (a damaged
    // record from outside) copies as no further types.
    destination.furtherTypeCount = destination.furtherTypes != nullptr ? source.furtherTypeCount : 0;
    // A null result is a failure only if the source really had types to copy; otherwise it just
    // means there are none.
    if (destination.furtherTypes == nullptr && source.furtherTypes != nullptr && source.furtherTypeCount > 0) {
        result = E_OUTOFMEMORY;
    }
    return result;
}

HRESULT QXIM::CopyInit(QXIM* destination, const QXIM& source) noexcept {
    if (destination == nullptr) {
        return E_POINTER;
    }
    destination->Init();
    return Copy(*destination, source);
}

// Goes from field to field and stops at the first difference. Further types and cbSize take no
// part, so records that differ only there count as equal and share one key in a map ordered by
// QXIMLess.
int QXIM::Compare(const QXIM& a, const QXIM& b) noexcept {
    if (const int order = CompareGuids(a.type, b.type); order != 0) {
        return order;
    }
    if (const int order = CompareGuids(a.id, b.id); order != 0) {
        return order;
    }
    if (a.name != nullptr && b.name != nullptr) {
        // The order of StringBase<wchar_t>::Compare, without copying the names.
        const int order = qx::kfe::detail::CompareSegmentsIgnoreCase(a.name, ::SysStringLen(a.name), b.name,
                                                                     ::SysStringLen(b.name));
        if (order != 0) {
            return order;
        }
    } else if (NameLength(b.name) > 0) {
        return -1;
    } else if (NameLength(a.name) > 0) {
        return 1;
    }
    // Compared rather than subtracted, because the difference of two LONGs can overflow.
    if (a.number != b.number) {
        return a.number < b.number ? -1 : 1;
    }
    return 0;
}

// Separators are written even for absent fields, so the first four keep their positions: name
// "Main", number 5 and no id, type or further types give "QXIM::52~~Main~~~~5~~".
bool QXIM::ToText(const QXIM& record, qx::kfe::StringBase<wchar_t>& out) {
    static constexpr wchar_t kSeparator[] = L"~~";
    // The record size is written as 52 whatever cbSize holds.
    qx::kfe::StringBase<wchar_t> text(L"QXIM::52");

    text += kSeparator;
    if (record.name != nullptr) {
        text.Append(qx::kfe::StringBase<wchar_t>(record.name, ::SysStringLen(record.name)));
    }
    text += kSeparator;
    if (!IsEqualGUID(record.id, kNoGuid)) {
        text.Append(GuidToStringBase(record.id));
    }
    text += kSeparator;
    if (record.number != 0) {
        // Room for the longest value, "-2147483648", which is 11 characters, and the terminating
        // NUL.
        wchar_t number[12];
        std::swprintf(number, sizeof number / sizeof number[0], L"%d", static_cast<int>(record.number));
        text += number;
    }
    text += kSeparator;
    if (!IsEqualGUID(record.type, kNoGuid)) {
        text.Append(GuidToStringBase(record.type));
    }
    if (record.furtherTypes != nullptr) {
        for (ULONG i = 0; i < record.furtherTypeCount; ++i) {
            text += kSeparator;
            text.Append(GuidToStringBase(record.furtherTypes[i]));
        }
    }
    // Assigned last, so an exception while the text is being built leaves out unchanged.
    out = text;
    return true;
}

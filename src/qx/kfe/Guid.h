#pragma once

#include "qx/kfe/StringBase.h"

#include <guiddef.h>

namespace qx::kfe {

// A 16-byte identifier in the Windows GUID layout, with its braced text form
// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
//
// Ordering compares the 16 stored bytes as unsigned bytes, first to last (memcmp order), not the
// values of the fields: sorted tables keyed by Guid rely on exactly this order.
class Guid {
public:
    // {5DCB1616-8ADE-4496-8D70-895D84034A17}, not the all-zero GUID.
    Guid() noexcept;
    Guid(const GUID& value) noexcept : value_(value) {}
    // Reads the 38-unit text form, digits in either case. Any other length or unit throws
    // exception::BadGuidString.
    explicit Guid(const StringBase<wchar_t>& text);

    Guid(const Guid&) noexcept = default;
    Guid& operator=(const Guid&) noexcept = default;

    bool operator==(const Guid& other) const noexcept;
    bool operator!=(const Guid& other) const noexcept { return !(*this == other); }
    bool operator<(const Guid& other) const noexcept;

    // No implicit conversion: with one, comparing a Guid with a GUID would be ambiguous.
    const GUID& Get() const noexcept { return value_; }

    // Replaces out by the text form, digits in upper case. Throws std::bad_alloc.
    void ToString(StringBase<wchar_t>& out) const;

private:
    GUID value_;
};

static_assert(sizeof(Guid) == 16);

// A new identifier from CoCreateGuid; a failure throws exception::InitializationFailure.
Guid MakeGUID();

// Parses text (null counts as empty) into *out and answers 0. A badly formed text writes the
// all-zero GUID and answers 1; nothing else is caught.
int GuidFromString(const wchar_t* text, GUID* out);

} // namespace qx::kfe

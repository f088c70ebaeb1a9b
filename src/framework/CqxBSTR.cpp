/*
 * Makes, converts and compares system strings for a holder that owns one. A new string is fully
 * allocated before Reset replaces the old one, which keeps the holder unchanged when the
 * allocation throws. The conversions and Length treat null like an empty string; IsDifferent tells
 * them apart.
 */
#include "framework/CqxBSTR.h"

#include <cwchar>
#include <new>

namespace {

BSTR AllocateOrThrow(const wchar_t* text) {
    BSTR copy = ::SysAllocString(text);
    // A null text would end here too, so callers pass only c_str() results.
    if (copy == nullptr) {
        throw std::bad_alloc();
    }
    return copy;
}

} // namespace

CqxBSTR::CqxBSTR(const qx::kfe::StringBase<wchar_t>& text) : text_(AllocateOrThrow(text.c_str())) {}

CqxBSTR& CqxBSTR::operator=(const qx::kfe::StringBase<wchar_t>& text) {
    text_.Reset(AllocateOrThrow(text.c_str()));
    return *this;
}

void CqxBSTR::CopyFrom(const char* text) {
    if (text == nullptr) {
        text_.Reset();
        return;
    }
    const qx::kfe::StringBase<wchar_t> wide(text);
    text_.Reset(AllocateOrThrow(wide.c_str()));
}

bool CqxBSTR::IsDifferent(const CqxBSTR& other) const noexcept {
    const BSTR mine = text_.Get();
    const BSTR theirs = other.text_.Get();
    // Two nulls are equal, but null against an empty string is a difference.
    if (mine == nullptr || theirs == nullptr) {
        return (mine == nullptr) != (theirs == nullptr);
    }
    return std::wcscmp(mine, theirs) != 0;
}

qx::kfe::StringBase<wchar_t> CqxBSTR::ToStringBase() const {
    const BSTR text = text_.Get();
    if (text == nullptr) {
        return qx::kfe::StringBase<wchar_t>();
    }
    // The stored length carries embedded NULs along: a, NUL, b gives three units here and one in
    // ToStringBase2.
    return qx::kfe::StringBase<wchar_t>(text, ::SysStringLen(text));
}

qx::kfe::StringBase<wchar_t> CqxBSTR::ToStringBase2() const {
    // A null C text is the empty string.
    return qx::kfe::StringBase<wchar_t>(static_cast<const wchar_t*>(text_.Get()));
}

qx::kfe::StringBase<char> CqxBSTR::ToNarrow() const {
    return qx::kfe::StringBase<char>(ToStringBase());
}

UINT CqxBSTR::Length() const noexcept {
    const BSTR text = text_.Get();
    return text != nullptr ? ::SysStringLen(text) : 0;
}

#pragma once

#include "qx/kfe/StringBase.h"
#include "qx/kfe/UniqueResource.h"
#include "qx/kfe/UniqueTaskArray.h"

#include <windows.h>
#include <oleauto.h>

// Sole owner of one system string (BSTR); empty holds null.
//
// The operations that make a string throw std::bad_alloc when the system has no memory, leaving
// the holder as it was; the conversions throw what the foundation library's conversions throw.
class CqxBSTR {
public:
    CqxBSTR() noexcept = default;
    // A copy of the text up to its first NUL.
    explicit CqxBSTR(const qx::kfe::StringBase<wchar_t>& text);
    CqxBSTR(CqxBSTR&&) noexcept = default;
    CqxBSTR& operator=(CqxBSTR&&) noexcept = default;

    CqxBSTR& operator=(const qx::kfe::StringBase<wchar_t>& text);

    // The ANSI text converted to UTF-16; a null text empties the holder.
    void CopyFrom(const char* text);

    // True when exactly one of the two holds a string, or both do and their texts differ in any
    // unit before the terminating NUL; false when both are empty.
    bool IsDifferent(const CqxBSTR& other) const noexcept;

    // The whole text (empty when null).
    qx::kfe::StringBase<wchar_t> ToStringBase() const;
    // A copy of the text as it is in C: up to its first NUL (empty when null).
    qx::kfe::StringBase<wchar_t> ToStringBase2() const;
    // The text in the ANSI code page.
    qx::kfe::StringBase<char> ToNarrow() const;

    // 0 when null.
    UINT Length() const noexcept;

    BSTR Get() const noexcept { return text_.Get(); }
    // For an out-parameter: frees what is held first.
    BSTR* Receive() noexcept { return text_.Receive(); }
    // Hands the string to the caller, who frees it.
    BSTR Detach() noexcept { return text_.Detach(); }

private:
    qx::kfe::UniqueResource<BSTR, &::SysFreeString> text_;
};

// A task-allocator array of system strings, each freed with the array.
using UniqueBstrArray = qx::kfe::UniqueTaskArray<BSTR, &::SysFreeString>;

#pragma once

// The host's string and array handles as the exported functions read and fill them
// (HostRuntime.h: a handle points to a master pointer, which points to {i32 count; data}).

#include "qx/kfe/StringBase.h"
#include "qx/kfe/UniqueResource.h"

#include <ovrt/HostRuntime.h>

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace qx::ecat::configurator::ov {

// The block of a handle; null for a null handle or one without a block.
inline std::uint8_t* HostBlock(HostHandle handle) noexcept {
    return handle != nullptr ? *handle : nullptr;
}

// The i32 count at the start of a handle's block; -1 for a null handle or one without a block.
std::int32_t HostCount(HostHandle handle) noexcept;
void SetHostCount(HostHandle handle, std::int32_t count) noexcept;

// The bytes of a string handle: at most maximumBytes of its counted bytes; empty for a null
// handle, one without a block or a negative count.
std::string_view HostStringBytes(HostHandle handle, std::int32_t maximumBytes = INT32_MAX) noexcept;

// The same bytes converted from the ANSI code page. Throws std::bad_alloc.
qx::kfe::StringBase<wchar_t> HostStringText(HostHandle handle, std::int32_t maximumBytes);

// Converts the first byteCount bytes of the string handle from the ANSI code page into buffer
// (capacity units, the NUL included); does nothing for a null handle, block or buffer or a
// negative count. 0; 0x80054401 when memory runs out.
HRESULT HostStringToWide(HostHandle handle, wchar_t* buffer, std::size_t capacity, std::int32_t byteCount) noexcept;

// The text converted to the ANSI code page (n bytes) into the string handle in place: the handle
// there is sized to 4 + n + 1 bytes when its count is not negative, otherwise a new one is
// stored. E_POINTER for a null text or place; E_OUTOFMEMORY when the handle or memory cannot be
// had (the place then as it was).
HRESULT WideToHostString(const wchar_t* text, HostHandle* place) noexcept;

// Sole owner of a handle that the exports made and have not handed to the page yet.
using UniqueHostHandle = qx::kfe::UniqueResource<HostHandle, &DSDisposeHandle>;

// A handle for an output of bytes bytes, made ready before anything is handed to the page, so
// that a failure leaves the page's place as it was: Prepare sizes the handle in the place when
// its count is not negative, otherwise makes a new one, which Commit stores in the place (and
// which is disposed of when it is never committed).
class HostHandleOutput {
public:
    HostHandleOutput() noexcept = default;
    HostHandleOutput(const HostHandleOutput&) = delete;
    HostHandleOutput& operator=(const HostHandleOutput&) = delete;

    // E_POINTER for a null place; E_OUTOFMEMORY when the handle cannot be sized or made.
    HRESULT Prepare(HostHandle* place, std::size_t bytes) noexcept;
    // Takes the handle in the place as it is. E_POINTER for a null place or handle.
    HRESULT Keep(HostHandle* place) noexcept;
    // The handle that the page will hold; valid after a Prepare that succeeded.
    HostHandle Get() const noexcept { return made_ ? made_.Get() : (place_ != nullptr ? *place_ : nullptr); }
    void Commit() noexcept;

private:
    HostHandle* place_ = nullptr;
    UniqueHostHandle made_;
};

} // namespace qx::ecat::configurator::ov

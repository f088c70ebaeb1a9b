/*
 * Reads and writes host memory blocks that begin with a 32-bit count, followed by the data.
 * Reading goes from the count to a bounded byte view, then to converted text and a caller's
 * buffer. Writing goes through HostHandleOutput: Prepare or Keep first, then fill the block, then
 * Commit, which alone puts a newly made handle into the caller's place.
 */
#include "provider/ExportHostHandles.h"

#include "provider/ExportGuard.h"

#include <algorithm>
#include <cstring>

namespace qx::ecat::configurator::ov {
namespace {

constexpr HRESULT kOutOfMemory = static_cast<HRESULT>(0x80054401);

} // namespace

std::int32_t HostCount(HostHandle handle) noexcept {
    const std::uint8_t* const block = HostBlock(handle);
    if (block == nullptr) {
        // -1 tells a missing block from an empty one with count 0; Prepare relies on the
        // difference.
        return -1;
    }
    std::int32_t count = 0;
    std::memcpy(&count, block, sizeof count);
    return count;
}

// The handle must have a block, since the pointer is not tested here.
void SetHostCount(HostHandle handle, std::int32_t count) noexcept {
    std::memcpy(HostBlock(handle), &count, sizeof count);
}

std::string_view HostStringBytes(HostHandle handle, std::int32_t maximumBytes) noexcept {
    const std::int32_t count = HostCount(handle);
    if (count <= 0 || maximumBytes <= 0) {
        return {};
    }
    const char* const bytes = reinterpret_cast<const char*>(HostBlock(handle) + sizeof(std::int32_t));
    // The view points into the host's block and lasts only as long as that block stays in place. A
    // count of 300 with a maximum of 255 gives 255 bytes.
    return {bytes, static_cast<std::size_t>(std::min(count, maximumBytes))};
}

qx::kfe::StringBase<wchar_t> HostStringText(HostHandle handle, std::int32_t maximumBytes) {
    const std::string_view bytes = HostStringBytes(handle, maximumBytes);
    return qx::kfe::StringBase<wchar_t>(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
}

HRESULT HostStringToWide(HostHandle handle, wchar_t* buffer, std::size_t capacity,
                         std::int32_t byteCount) noexcept try {
    if (HostBlock(handle) == nullptr || buffer == nullptr || capacity == 0 || byteCount < 0) {
        return S_OK;
    }
    const qx::kfe::StringBase<wchar_t> text = HostStringText(handle, byteCount);
    // byteCount limits the bytes read, capacity the units written, one of them kept for the
    // terminator: "ABCDEF" with capacity 4 gives "ABC".
    const std::size_t units = std::min<std::size_t>(text.Length(), capacity - 1);
    std::copy_n(text.c_str(), units, buffer);
    buffer[units] = L'\0';
    return S_OK;
} QX_EXPORT_CATCH_RETURN(kOutOfMemory)

HRESULT WideToHostString(const wchar_t* text, HostHandle* place) noexcept try {
    if (text == nullptr || place == nullptr) {
        return E_POINTER;
    }
    const qx::kfe::StringBase<char> bytes(text);
    HostHandleOutput output;
    const HRESULT prepared = output.Prepare(place, sizeof(std::int32_t) + bytes.Length() + 1);
    if (FAILED(prepared)) {
        return prepared;
    }
    // The count leaves out the extra byte requested above: "abc" asks for 8 bytes and stores 3.
    SetHostCount(output.Get(), static_cast<std::int32_t>(bytes.Length()));
    std::memcpy(HostBlock(output.Get()) + sizeof(std::int32_t), bytes.c_str(), bytes.Length());
    output.Commit();
    return S_OK;
} QX_EXPORT_CATCH_RETURN(E_OUTOFMEMORY)

HRESULT HostHandleOutput::Prepare(HostHandle* place, std::size_t bytes) noexcept {
    if (place == nullptr) {
        return E_POINTER;
    }
    place_ = place;
    // A block with a count of 0 or more is resized under its existing handle, so made_ stays empty
    // and the caller's place needs no update.
    if (HostCount(*place) >= 0) {
        return DSSetHSzClr(*place, bytes) == kHostNoError ? S_OK : E_OUTOFMEMORY;
    }
    made_.Reset(DSNewHClr(bytes));
    return made_ ? S_OK : E_OUTOFMEMORY;
}

HRESULT HostHandleOutput::Keep(HostHandle* place) noexcept {
    if (place == nullptr || *place == nullptr) {
        return E_POINTER;
    }
    place_ = place;
    return S_OK;
}

void HostHandleOutput::Commit() noexcept {
    // Without a Commit, a new handle stays with made_ and the caller's place is unchanged; Detach
    // passes ownership on.
    if (made_) {
        *place_ = made_.Detach();
    }
}

} // namespace qx::ecat::configurator::ov

#pragma once

#include "qx/kfe/UniqueResource.h"

#include <cstdint>
#include <windows.h>

namespace qx::kfe::osdep {

namespace detail {

inline void CloseHandleBits(std::uintptr_t bits) noexcept {
    ::CloseHandle(reinterpret_cast<HANDLE>(bits));
}

inline void FindCloseBits(std::uintptr_t bits) noexcept {
    ::FindClose(reinterpret_cast<HANDLE>(bits));
}

} // namespace detail

// Sole owner of a HANDLE whose "no handle" value is INVALID_HANDLE_VALUE (files, find
// handles). That value is a cast, which no template argument can carry, so the owner keeps the
// handle's bits in a UniqueResource and converts at its edges. A null handle counts as a
// handle here; a call whose failure is null (a mutex, a thread) wants an owner whose invalid
// value is null.
template <auto CloseBits>
class BasicScopedHandle {
public:
    BasicScopedHandle() noexcept = default;
    explicit BasicScopedHandle(HANDLE handle) noexcept : owner_(ToBits(handle)) {}

    HANDLE Get() const noexcept { return ToHandle(owner_.Get()); }
    bool IsValid() const noexcept { return static_cast<bool>(owner_); }
    HANDLE Detach() noexcept { return ToHandle(owner_.Detach()); }
    void Reset(HANDLE handle = INVALID_HANDLE_VALUE) noexcept { owner_.Reset(ToBits(handle)); }

private:
    static constexpr std::uintptr_t kInvalidBits = ~std::uintptr_t{0};
    static_assert(sizeof(HANDLE) == sizeof(std::uintptr_t));

    static std::uintptr_t ToBits(HANDLE handle) noexcept { return reinterpret_cast<std::uintptr_t>(handle); }
    static HANDLE ToHandle(std::uintptr_t bits) noexcept { return reinterpret_cast<HANDLE>(bits); }

    UniqueResource<std::uintptr_t, CloseBits, kInvalidBits> owner_;
};

// Closes its handle with CloseHandle unless it is INVALID_HANDLE_VALUE.
using ScopedHandle = BasicScopedHandle<&detail::CloseHandleBits>;
// A FindFirstFileW search, ended with FindClose.
using ScopedFindHandle = BasicScopedHandle<&detail::FindCloseBits>;

} // namespace qx::kfe::osdep

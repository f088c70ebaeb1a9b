#pragma once

namespace qx::kfe {

// Sole owner of one resource handle. Release runs exactly once for every handle that is not
// Invalid: when the owner is destroyed, reset, or receives a new handle through Receive.
template <typename Handle, auto Release, Handle Invalid = Handle{}>
class UniqueResource {
public:
    UniqueResource() noexcept = default;
    explicit UniqueResource(Handle handle) noexcept : handle_(handle) {}
    UniqueResource(UniqueResource&& other) noexcept : handle_(other.Detach()) {}
    UniqueResource& operator=(UniqueResource&& other) noexcept {
        Reset(other.Detach());
        return *this;
    }
    UniqueResource(const UniqueResource&) = delete;
    UniqueResource& operator=(const UniqueResource&) = delete;
    ~UniqueResource() { Reset(); }

    Handle Get() const noexcept { return handle_; }

    // For an out-parameter: releases what is held first, so the callee's handle is owned.
    Handle* Receive() noexcept {
        Reset();
        return &handle_;
    }

    // Hands ownership to the caller.
    Handle Detach() noexcept {
        const Handle handle = handle_;
        handle_ = Invalid;
        return handle;
    }

    void Reset(Handle handle = Invalid) noexcept {
        if (handle_ != Invalid) {
            Release(handle_);
        }
        handle_ = handle;
    }

    explicit operator bool() const noexcept { return handle_ != Invalid; }

private:
    Handle handle_ = Invalid;
};

} // namespace qx::kfe

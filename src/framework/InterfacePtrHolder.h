#pragma once

// One interface pointer that holds a reference, released when the holder ends (when it is set).
// The pointer is filled through an out argument (&holder.pointer) and read directly.
template <class I>
struct InterfacePtrHolder {
    I* pointer = nullptr;

    InterfacePtrHolder() = default;
    InterfacePtrHolder(const InterfacePtrHolder&) = delete;
    InterfacePtrHolder& operator=(const InterfacePtrHolder&) = delete;
    ~InterfacePtrHolder() {
        if (pointer != nullptr) {
            pointer->Release();
        }
    }
};

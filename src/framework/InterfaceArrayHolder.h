#pragma once

#include <windows.h>
#include <objbase.h>

// A task-allocator array of count interface pointers, each holding a reference, as the host
// hands them out. When the holder ends, every non-null element is released (only when the array
// is there and the count is not 0) and the array is freed.
template <class I>
struct InterfaceArrayHolder {
    ULONG count = 0;
    I** array = nullptr;

    InterfaceArrayHolder() = default;
    InterfaceArrayHolder(const InterfaceArrayHolder&) = delete;
    InterfaceArrayHolder& operator=(const InterfaceArrayHolder&) = delete;
    ~InterfaceArrayHolder() {
        if (array != nullptr && count != 0) {
            for (ULONG i = 0; i < count; ++i) {
                if (array[i] != nullptr) {
                    array[i]->Release();
                }
            }
        }
        ::CoTaskMemFree(array);
    }
};

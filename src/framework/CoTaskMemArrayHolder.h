#pragma once

#include <windows.h>
#include <objbase.h>

// A task-allocator array and its count, as the host hands them out: the array is freed when
// the holder ends. The elements own nothing (GUIDs, numbers); for arrays of interface pointers
// see InterfaceArrayHolder.
template <class T>
struct CoTaskMemArrayHolder {
    ULONG count = 0;
    T* array = nullptr;

    CoTaskMemArrayHolder() = default;
    CoTaskMemArrayHolder(const CoTaskMemArrayHolder&) = delete;
    CoTaskMemArrayHolder& operator=(const CoTaskMemArrayHolder&) = delete;
    ~CoTaskMemArrayHolder() { ::CoTaskMemFree(array); }
};

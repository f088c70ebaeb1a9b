#pragma once

// What the host's I/O-variable tools ask of the module's device items (modules, slaves).
//
// Conventions as in host/Project.h: stdcall methods in the host's vtable order, IIDs through
// __CRT_UUID_DECL; N counts QueryInterface, AddRef and Release as 0, 1 and 2.

#include <unknwn.h>
#include <oleauto.h>

// The device's identity as the I/O-variable collection of its provider names it.
struct IIOVariableCollection : public IUnknown {
    // 3: the provider's name (a new system string), and the device's identity text as UTF-8 in
    // a task-allocator block of *byteCount bytes without a terminating zero; the caller frees
    // both.
    virtual HRESULT STDMETHODCALLTYPE GetIOVariableCollection(BSTR* providerName, ULONG* byteCount,
                                                              BYTE** bytes) = 0;
};
__CRT_UUID_DECL(IIOVariableCollection, 0xBAB3A6A7, 0x36E9, 0x4A6A, 0xAF, 0x9E, 0xD3, 0x8B, 0xE5, 0xC4, 0x25, 0x2F)

#pragma once

// The host's I/O-variable service: the items through which the host shows each process-data
// entry of a device as a variable (item type {9BA597C5-4996-4622-B9BB-444431834D0D}), made
// under the device's project item.
//
// Conventions as in host/Project.h. The host fixes the service's id, which is also the id of
// the interface it hands out; it gives no method positions, so the order below is chosen here
// (positions count QueryInterface, AddRef and Release as 0, 1 and 2).

#include <unknwn.h>
#include <oleauto.h>

// Data type codes of the host's I/O variables (0 to 10): 0 boolean; 1 to 4 signed of 64, 32,
// 16 and 8 bits; 5 to 8 unsigned of 64, 32, 16 and 8 bits; 9 double, 10 single precision.
// Direction: 1 output of the controller, 0 input.
struct IOVariableInfoService : public IUnknown {
    // 3: a new I/O-variable item under parent (a project item) with the name and display name,
    // into *item with a reference. E_POINTER for a null name, parent or item; E_INVALIDARG for an
    // empty name, a type code beyond 10, a direction other than 0 or 1, or a parent of another
    // project.
    virtual HRESULT STDMETHODCALLTYPE CreateIOVariable(LPCWSTR name, LPCWSTR displayName, IUnknown* parent,
                                                       ULONG typeCode, ULONG direction, ULONG ioIndex,
                                                       IUnknown** item) = 0;
    // 4: the existing I/O-variable item takes the name (as name and display name), type code,
    // direction and I/O index. E_POINTER for a null item or name; E_INVALIDARG for an item that
    // is no I/O variable, and for the values refused by CreateIOVariable.
    virtual HRESULT STDMETHODCALLTYPE UpdateIOVariable(IUnknown* item, LPCWSTR name, ULONG typeCode,
                                                       ULONG direction, ULONG ioIndex) = 0;
    // 5: what the item holds; a null out is skipped. E_INVALIDARG for an item that is no I/O
    // variable.
    virtual HRESULT STDMETHODCALLTYPE DescribeIOVariable(IUnknown* item, BSTR* name, ULONG* typeCode,
                                                         ULONG* direction, ULONG* ioIndex) = 0;
    // 6: takes the I/O-variable item out of the project. E_INVALIDARG for an item that is no I/O
    // variable.
    virtual HRESULT STDMETHODCALLTYPE RemoveIOVariable(IUnknown* item) = 0;
};
__CRT_UUID_DECL(IOVariableInfoService, 0xAADF0F4F, 0x0EB5, 0x4D4E, 0xB6, 0x0D, 0x6D, 0x27, 0x98, 0xA5, 0xDF, 0x48)

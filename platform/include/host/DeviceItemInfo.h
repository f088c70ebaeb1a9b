#pragma once

// What the host's other components ask a device's item object: the description of its
// variables and, for a slave, its identity and where it sits on the network.
//
// Conventions as in host/Project.h. The host fixes the IIDs; positions count QueryInterface,
// AddRef and Release as 0, 1 and 2.

#include <unknwn.h>
#include <oleauto.h>

struct IIOVariableCollection : public IUnknown {
    // 3: the provider's name as a new system string, and the device's variable description as
    // UTF-8 bytes without a terminating NUL in task-allocator memory of byteCount bytes; the
    // caller frees both.
    virtual HRESULT STDMETHODCALLTYPE GetIOVariableCollection(BSTR* providerName, ULONG* byteCount,
                                                              BYTE** buffer) = 0;
};
__CRT_UUID_DECL(IIOVariableCollection, 0xBAB3A6A7, 0x36E9, 0x4A6A, 0xAF, 0x9E, 0xD3, 0x8B, 0xE5, 0xC4, 0x25,
                0x2F)

struct IqxECATSlaveItemInfo : public IUnknown {
    // 3: the slave's identity; a null out is skipped.
    virtual HRESULT STDMETHODCALLTYPE GetIdentity(ULONG* vendorId, ULONG* productCode, ULONG* revision,
                                                  ULONG* serialNumber) = 0;
    // 4: the slave's position address on its master's network; a null out is skipped.
    virtual HRESULT STDMETHODCALLTYPE GetPositionAddress(USHORT* address) = 0;
    // 5: the adapter of the slave's master; a null out is skipped.
    virtual HRESULT STDMETHODCALLTYPE GetAdapterIndex(ULONG* index) = 0;
};
__CRT_UUID_DECL(IqxECATSlaveItemInfo, 0xE9660775, 0xBF74, 0x467C, 0xA8, 0xC9, 0x4F, 0x8F, 0x80, 0xD8, 0xEB,
                0x7E)

struct IqxECATRrefreshDefaultPDO : public IUnknown {
    // 3: the slave's PDOs of the chosen directions (inputs: the transmit PDOs, outputs: the
    // receive PDOs) go back to the default selection of its device profile, and the slave's
    // I/O-variable items of those directions follow: made, updated by name, or removed.
    virtual HRESULT STDMETHODCALLTYPE RefreshDefaultPDO(bool inputs, bool outputs) = 0;
};
__CRT_UUID_DECL(IqxECATRrefreshDefaultPDO, 0xE5AAEE69, 0xCA7C, 0x4492, 0xB9, 0x9E, 0xA9, 0x9B, 0x07, 0x89, 0xF9,
                0x77)

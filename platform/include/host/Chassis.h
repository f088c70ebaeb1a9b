#pragma once

// The host's interfaces towards an item that holds modules in slots and can host an FPGA
// target: the Modrix tools' module container and the FPGA host (the "new" menu is
// host/ItemObject.h's).
//
// Conventions as in host/Project.h: N counts QueryInterface, AddRef and Release as 0, 1 and 2.

#include <unknwn.h>
#include <oleauto.h>

// The module container the host's Modrix tools ask. Version 2 has the same table; the host asks
// for either.
struct IbrevModuleContainer : public IUnknown {
    // 3: the provider's name as a new system string.
    virtual HRESULT STDMETHODCALLTYPE GetProviderName(BSTR* name) = 0;
    // 4: the container's name (its stack id) as a new system string.
    virtual HRESULT STDMETHODCALLTYPE GetChassisName(BSTR* name) = 0;
    // 5: the description of the module in the slot as UTF-8 bytes without a terminating zero in
    // a task-allocator block that the caller frees.
    virtual HRESULT STDMETHODCALLTYPE GetModuleDescription(USHORT slot, USHORT vendorId, USHORT productCode,
                                                           ULONG* byteCount, BYTE** bytes) = 0;
    // 6: the modules the container takes: count vendor ids and count product codes, each in a
    // task-allocator array that the caller frees.
    virtual HRESULT STDMETHODCALLTYPE GetSupportedModules(ULONG* count, ULONG** vendorIds, ULONG** productCodes) = 0;
};
__CRT_UUID_DECL(IbrevModuleContainer, 0xBEE6664C, 0xC7E4, 0x45C0, 0x83, 0xF8, 0xCD, 0xF2, 0x2A, 0x6A, 0xB9, 0xF8)

struct IbrevModuleContainer2 : public IbrevModuleContainer {};
__CRT_UUID_DECL(IbrevModuleContainer2, 0xE7997E9B, 0xBF23, 0x436D, 0x83, 0x34, 0xD2, 0x02, 0x5E, 0x75, 0xDF, 0x27)

// What the Modrix tools ask of the provider's object for a Modrix module item: the module's
// active PDOs.
struct IqxECATActivePDO : public IUnknown {
    // 3: the PDO indexes, in order; count 0 selects none.
    virtual HRESULT STDMETHODCALLTYPE SetActivePDOs(ULONG count, const USHORT* indexes) = 0;
};
__CRT_UUID_DECL(IqxECATActivePDO, 0x515085B0, 0x3357, 0x47A7, 0xBE, 0x1A, 0x37, 0x64, 0x0F, 0x11, 0xD8, 0x2B)

// An item that can hold an FPGA target. Version 2 has the same table.
struct IovFPGAHost : public IUnknown {
    // 3, 4: the host's; S_OK and S_FALSE are the answers it knows.
    virtual HRESULT STDMETHODCALLTYPE FPGAHostMethod3() = 0;
    virtual HRESULT STDMETHODCALLTYPE FPGAHostMethod4() = 0;
};
__CRT_UUID_DECL(IovFPGAHost, 0xF0BFC6A8, 0x5142, 0x4B06, 0x8D, 0x82, 0xFE, 0xCC, 0x52, 0x91, 0xBA, 0x29)

struct IovFPGAHost2 : public IovFPGAHost {};
__CRT_UUID_DECL(IovFPGAHost2, 0x053A6C8C, 0x056D, 0x4164, 0x95, 0x49, 0x8E, 0x9B, 0x5C, 0x14, 0xF8, 0x4D)

// A marker without methods: the item is a root of its own for the FPGA compilation.
struct IovFpgaAlternateCompilationRoot : public IUnknown {};
__CRT_UUID_DECL(IovFpgaAlternateCompilationRoot, 0xE146B1BD, 0xBD66, 0x4E55, 0x90, 0x60, 0xDE, 0x34, 0x7C, 0xE8, 0x5C,
                0x94)


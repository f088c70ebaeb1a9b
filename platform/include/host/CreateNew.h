#pragma once

// The host's side of creating new items: the interface through which the "New" dialog tells a
// create-new wizard where the user wants to add, and the host services that make items of the
// host's own types for the module (the FPGA targets and the Modrix modules of a chassis).
//
// Conventions as in host/Project.h: stdcall methods in the host's vtable order, IIDs through
// __CRT_UUID_DECL; N counts QueryInterface, AddRef and Release as 0, 1 and 2. The services'
// create operations are the first after IUnknown, as the host gives them; for
// IovProjectCreateNew the host gives the IID and what each operation takes, not where it
// stands, so its positions are chosen here and say so.

#include <unknwn.h>
#include <oleauto.h>

struct QXIM;
struct IovProjectItem;

// Answered by a create-new wizard beside IzrCreateNewWizard. The "New" dialog calls
// ExamineTarget with the item under which the user adds, before it asks for the entries.
struct IovProjectCreateNew : public IUnknown {
    // 3 (position chosen here): target is the host project item under which the user adds.
    virtual HRESULT STDMETHODCALLTYPE ExamineTarget(IUnknown* target) = 0;
    // 4 (position chosen here): where the wizard's entries stand among the dialog's; a wizard
    // without a place of its own answers E_NOTIMPL and the dialog keeps the provider's order.
    virtual HRESULT STDMETHODCALLTYPE GetSortKey(ULONG* key) = 0;
};
__CRT_UUID_DECL(IovProjectCreateNew, 0x36C48985, 0xE9CC, 0x44A8, 0x9D, 0x2E, 0xC7, 0xCB, 0xD3, 0x5F, 0x89,
                0xD0)

// The host's FPGA-target service {B62A89E6-A762-4E7F-9BC0-416D4CA8C838} of the project site,
// asked for with the interface of the same GUID.
struct IovFpgaTargetService : public IUnknown {
    // 3: creates an FPGA target item under the item that parent names; name may be null (the
    // host then chooses one), second is a text the host keeps with the target. The new item's
    // identity goes into the caller's blank record.
    virtual HRESULT STDMETHODCALLTYPE CreateFpgaTarget(const QXIM* parent, LPCWSTR name, LPCWSTR second,
                                                       QXIM* created) = 0;
};
__CRT_UUID_DECL(IovFpgaTargetService, 0xB62A89E6, 0xA762, 0x4E7F, 0x9B, 0xC0, 0x41, 0x6D, 0x4C, 0xA8, 0xC8,
                0x38)

// The host's Modrix module service {41B9EDA3-1F76-4DC7-91EA-1E175D7C726B} of the project site,
// asked for with the interface of the same GUID.
struct IovModrixModuleService : public IUnknown {
    // 3: creates the Modrix module item of the maker's PCI vendor id and the module's identity
    // code in the slot, under parent (a host project item); the new item with a reference.
    virtual HRESULT STDMETHODCALLTYPE CreateModule(ULONG vendorId, ULONG identityCode, ULONG slot,
                                                   IUnknown* parent, IUnknown** created) = 0;
    // 4: the container of a chassis item (a host project item) for the chassis' process data
    // items (IovProcessDataItemService, host/CopyFramework.h), with a reference.
    virtual HRESULT STDMETHODCALLTYPE GetChassisContainer(IUnknown* chassisItem, IUnknown** container) = 0;
};
__CRT_UUID_DECL(IovModrixModuleService, 0x41B9EDA3, 0x1F76, 0x4DC7, 0x91, 0xEA, 0x1E, 0x17, 0x5D, 0x7C, 0x72,
                0x6B)

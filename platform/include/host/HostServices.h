#pragma once

// The host's services: the service query of host objects, the host services that it hands out,
// and the host program files (".gd") that the services open.
//
// Conventions as in host/Project.h: stdcall methods in the host's vtable order, IIDs through
// __CRT_UUID_DECL; N counts QueryInterface, AddRef and Release as 0, 1 and 2, and "the n-th
// method after IUnknown" (counted from 1) is position n + 2. MethodN placeholders stand for
// slots whose meaning the host keeps to itself; named methods without a fixed position in the
// host's description say that their position is chosen here.

#include <unknwn.h>
#include <oleauto.h>

struct QXIM;
struct IovProjectPropertyBag;
struct IzrBindable;

// The service query of the project site and of other host objects.
struct IovServiceProvider : public IUnknown {
    // 3: the service's interface iid into out (null on failure).
    virtual HRESULT STDMETHODCALLTYPE QueryService(REFGUID service, REFIID iid, void** out) = 0;
};
__CRT_UUID_DECL(IovServiceProvider, 0x132C798C, 0xC2A7, 0x4845, 0xBB, 0x55, 0xCE, 0x3A, 0x76, 0x4C, 0x14, 0x1E)

// A host program file, opened by IovHostServices::OpenProgramFile. The IID is this stand-in's
// own.
struct IovProgramFile : public IUnknown {
    // 3
    virtual HRESULT STDMETHODCALLTYPE Close() = 0;
    // 4, 5
    virtual HRESULT STDMETHODCALLTYPE Method4() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method5() = 0;
    // 6: the numeric output of that index, after Run.
    virtual HRESULT STDMETHODCALLTYPE GetNumberOutput(ULONG index, ULONG* value) = 0;
    // 7 to 11
    virtual HRESULT STDMETHODCALLTYPE Method7() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method8() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method9() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method10() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method11() = 0;
    // 12: sets the integer control of that index.
    virtual HRESULT STDMETHODCALLTYPE SetNumberInput(ULONG index, LONG value) = 0;
    // 13
    virtual HRESULT STDMETHODCALLTYPE Method13() = 0;
    // 14: sets the input of that index (a flag or a number).
    virtual HRESULT STDMETHODCALLTYPE SetInput(ULONG index, LONG value) = 0;
    // 15: sets the text control of that index; flags must be 0.
    virtual HRESULT STDMETHODCALLTYPE SetTextInput(ULONG index, LPCWSTR text, ULONG flags) = 0;
    // 16, 17
    virtual HRESULT STDMETHODCALLTYPE Method16() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method17() = 0;
    // 18
    virtual HRESULT STDMETHODCALLTYPE Method18() = 0;
    // 19
    virtual HRESULT STDMETHODCALLTYPE Method19() = 0;
    // 20: runs the program until it ends.
    virtual HRESULT STDMETHODCALLTYPE Run() = 0;
};
__CRT_UUID_DECL(IovProgramFile, 0x9C3A5E18, 0x47D2, 0x4B6F, 0xA1, 0x0E, 0x2F, 0x84, 0xD6, 0x7B, 0x53, 0xC9)

// The host services, the service {6D596886-022C-4D3A-A995-F9C7E9D8468D} of the project site,
// asked for with the interface of the same GUID.
struct IovHostServices : public IUnknown {
    // 3 to 7
    virtual HRESULT STDMETHODCALLTYPE Method3() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method4() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method5() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method6() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method7() = 0;
    // 8: the project item with the item id, with a reference.
    virtual HRESULT STDMETHODCALLTYPE FindItem(GUID itemId, IUnknown** item) = 0;
    // 9 (position chosen here): the item object that stands for the item named by the record.
    virtual HRESULT STDMETHODCALLTYPE FindItemObject(const QXIM* record, IUnknown** object) = 0;
    // 10: opens the host program file at the path.
    virtual HRESULT STDMETHODCALLTYPE OpenProgramFile(BSTR path, IovProgramFile** program) = 0;
    // 11, 12
    virtual HRESULT STDMETHODCALLTYPE Method11() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method12() = 0;
    // 13: one dialog with count pages, each page's program file bound to its bag; S_OK when
    // the user confirms.
    virtual HRESULT STDMETHODCALLTYPE ShowPropertyPages(BSTR title, ULONG count, BSTR* pagePaths,
                                                        IovProjectPropertyBag** bags) = 0;
    // 14, 15
    virtual HRESULT STDMETHODCALLTYPE Method14() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method15() = 0;
    // 16: the icon of the image file.
    virtual HRESULT STDMETHODCALLTYPE LoadIconFromFile(BSTR imageName, HICON* icon) = 0;
    // 17 (position chosen here): replaces *icon by the icon with the named overlay images on it.
    virtual HRESULT STDMETHODCALLTYPE ApplyIconOverlays(ULONG count, BSTR* names, HICON* icon) = 0;
    // 18 (position chosen here): replaces *icon by the icon without overlays.
    virtual HRESULT STDMETHODCALLTYPE ApplyNoIconOverlays(HICON* icon) = 0;
    // 19 to 27
    virtual HRESULT STDMETHODCALLTYPE Method19() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method20() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method21() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method22() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method23() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method24() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method25() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method26() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method27() = 0;
    // 28: the host's option flags; bit 1 is set when the host's FPGA support is installed.
    virtual HRESULT STDMETHODCALLTYPE GetOptionFlags(ULONG* flags) = 0;
};
__CRT_UUID_DECL(IovHostServices, 0x6D596886, 0x022C, 0x4D3A, 0xA9, 0x95, 0xF9, 0xC7, 0xE9, 0xD8, 0x46, 0x8D)

// The list of the items that the host relates to an item, made by RelatedItemsService. The IID
// is this stand-in's own.
struct RelatedItemsList : public IUnknown {
    // 3, 4
    virtual HRESULT STDMETHODCALLTYPE Method3() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method4() = 0;
    // 5: the items related to the item the record names: a task-allocator array of count item
    // objects, each with a reference, each giving its identity through its first method
    // (IzrBindable::GetQXIM). The caller releases them and frees the array.
    virtual HRESULT STDMETHODCALLTYPE Method5(const QXIM* record, ULONG* count, IzrBindable*** items) = 0;
};
__CRT_UUID_DECL(RelatedItemsList, 0x5B0E8A41, 0x2C7D, 0x4E19, 0x9A, 0x63, 0x1F, 0xD4, 0x08, 0xB7, 0xC2, 0x5E)

// The host's related-items service {7DAFE662-20D2-41BA-A489-BDD133B911D2} of the project site,
// asked for with the interface of the same GUID.
struct RelatedItemsService : public IUnknown {
    // 3: a new related-items list, with a reference.
    virtual HRESULT STDMETHODCALLTYPE Method3(RelatedItemsList** list) = 0;
};
__CRT_UUID_DECL(RelatedItemsService, 0x7DAFE662, 0x20D2, 0x41BA, 0xA4, 0x89, 0xBD, 0xD1, 0x33, 0xB9, 0x11, 0xD2)

// The host's item-identity service {DF17D752-A81D-4C60-A0B2-FFD93235ACBB} of the project site,
// asked for with the interface of the same GUID: items register the item id of their own
// identity while they live.
struct IovItemIdentityService : public IUnknown {
    // 3
    virtual HRESULT STDMETHODCALLTYPE Method3() = 0;
    // 4: registers the item id.
    virtual HRESULT STDMETHODCALLTYPE RegisterItemId(GUID itemId) = 0;
    // 5: takes the item id's registration back.
    virtual HRESULT STDMETHODCALLTYPE UnregisterItemId(GUID itemId) = 0;
};
__CRT_UUID_DECL(IovItemIdentityService, 0xDF17D752, 0xA81D, 0x4C60, 0xA0, 0xB2, 0xFF, 0xD9, 0x32, 0x35, 0xAC, 0xBB)

// The related object that a host project item hands out (IovProjectItem method 39). The IID is
// this stand-in's own.
struct IovRelatedItemObject : public IUnknown {
    // 3
    virtual HRESULT STDMETHODCALLTYPE Method3() = 0;
    // 4: fills the caller's blank record (cbSize set) with the related object's identity.
    virtual HRESULT STDMETHODCALLTYPE GetQXIM(QXIM* record) = 0;
};
__CRT_UUID_DECL(IovRelatedItemObject, 0x2E6B9F34, 0x8C1A, 0x4D57, 0xB9, 0x0F, 0x63, 0xA4, 0x1C, 0xE8, 0x75, 0xD2)

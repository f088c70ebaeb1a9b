#pragma once

// The host's item UI interfaces: the ones an item object answers so that the host can show,
// copy, command and bind the item, and the project-item ones on top of them.
//
// Conventions as in host/ProviderFramework.h: stdcall methods in the host's vtable order, IIDs
// through __CRT_UUID_DECL; N counts QueryInterface, AddRef and Release as 0, 1 and 2, so Method3
// is the first method after IUnknown. <Prefix>MethodN stands for a slot whose meaning the host keeps
// to itself (the prefix keeps slots of different interfaces of one object apart); arguments the host keeps to itself are DWORD_PTR values. A versioned family is one
// table declared on its oldest interface; the later versions are the same table under further
// IIDs.

#include "host/Project.h"
#include "host/ProviderFramework.h"

#include <objidl.h>

#include <cstddef>

struct IzrEnumItemUIAttributes;

// The item object's main interface, the family IzrItemUI to IzrItemUI5.
struct IzrItemUI : public IUnknown {
    // 3
    virtual HRESULT STDMETHODCALLTYPE GetName(BSTR* name) = 0;
    virtual HRESULT STDMETHODCALLTYPE ItemMethod4(DWORD_PTR a) = 0;
    // 5: the icon of an icon state.
    virtual HRESULT STDMETHODCALLTYPE GetIcon(ULONG state, HICON* icon) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetItemId(GUID* id) = 0;
    // 7: a task-allocator array of count records that the caller owns.
    virtual HRESULT STDMETHODCALLTYPE GetChildIds(ULONG flags, ULONG* count, QXIM** records) = 0;
    virtual HRESULT STDMETHODCALLTYPE QueryChild(GUID key, ULONG a, ULONG b, IUnknown** out) = 0;
    // 9 to 11: the item's clipboard data.
    virtual HRESULT STDMETHODCALLTYPE GetData(const FORMATETC* format, STGMEDIUM* medium) = 0;
    virtual HRESULT STDMETHODCALLTYPE EnumFormatEtc(ULONG direction, IEnumFORMATETC** formats) = 0;
    virtual HRESULT STDMETHODCALLTYPE QueryGetData(const FORMATETC* format) = 0;
    // 12 to 16
    virtual HRESULT STDMETHODCALLTYPE ExecuteCommand(CzrCommandId command) = 0;
    virtual HRESULT STDMETHODCALLTYPE BuildPopupMenu(ULONG flags, IzrMenuTarget* target) = 0;
    virtual HRESULT STDMETHODCALLTYPE BuildMenu(ULONG flags, IzrMenuTarget* target) = 0;
    virtual HRESULT STDMETHODCALLTYPE BuildStatusbar(ULONG flags, IzrMenuTarget* target) = 0;
    virtual HRESULT STDMETHODCALLTYPE BuildToolbar(ULONG flags, IzrMenuTarget* target) = 0;
    // 17 to 22
    virtual HRESULT STDMETHODCALLTYPE GetFlags(ULONG* flags) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetFlags(ULONG flags) = 0;
    virtual HRESULT STDMETHODCALLTYPE OnEvent(ULONG code, ULONG argument) = 0;
    virtual HRESULT STDMETHODCALLTYPE HandleKey(ULONG message, ULONG key, ULONG argument) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetText(ULONG kind, BSTR* text, ULONG* id) = 0;
    virtual HRESULT STDMETHODCALLTYPE QueryCommandStatus(CommandStatusRecord* status) = 0;
    // 23 to 25
    virtual HRESULT STDMETHODCALLTYPE ItemMethod23(DWORD_PTR a) = 0;
    virtual HRESULT STDMETHODCALLTYPE Delete(ULONG flag) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetSite(IUnknown** site) = 0;
    // 26 to 28
    virtual HRESULT STDMETHODCALLTYPE ItemMethod26(ULONG* a, ULONG* b) = 0;
    virtual HRESULT STDMETHODCALLTYPE ItemMethod27(ULONG* a, ULONG* b) = 0;
    virtual HRESULT STDMETHODCALLTYPE ItemMethod28(DWORD_PTR a, DWORD_PTR b, DWORD_PTR c) = 0;
    // 29: a task-allocator array of count values that the caller frees.
    virtual HRESULT STDMETHODCALLTYPE GetIdList(ULONG argument, ULONG** ids, ULONG* count) = 0;
    // 30: copies the identity into an initialised record.
    virtual HRESULT STDMETHODCALLTYPE GetQXIM(QXIM* record) = 0;
    virtual HRESULT STDMETHODCALLTYPE EnumQXIMs(IEnumQXIM** records) = 0;
    // 32 to 38
    virtual HRESULT STDMETHODCALLTYPE ItemMethod32(IUnknown** out) = 0;
    virtual HRESULT STDMETHODCALLTYPE ItemMethod33(DWORD_PTR a) = 0;
    virtual HRESULT STDMETHODCALLTYPE ItemMethod34(DWORD_PTR a, DWORD_PTR b) = 0;
    virtual HRESULT STDMETHODCALLTYPE ItemMethod35(DWORD_PTR a, DWORD_PTR b) = 0;
    virtual HRESULT STDMETHODCALLTYPE ItemMethod36(DWORD_PTR a) = 0;
    virtual HRESULT STDMETHODCALLTYPE ItemMethod37(DWORD_PTR a, DWORD_PTR b) = 0;
    virtual HRESULT STDMETHODCALLTYPE ItemMethod38(ULONG* out) = 0;
    // 39: the host is done with the item object.
    virtual HRESULT STDMETHODCALLTYPE Unbind() = 0;
    // 40 to 44
    virtual HRESULT STDMETHODCALLTYPE ItemMethod40(ULONG* a, ULONG* b) = 0;
    virtual HRESULT STDMETHODCALLTYPE EnumAttributes(IzrEnumItemUIAttributes** attributes) = 0;
    virtual HRESULT STDMETHODCALLTYPE ItemMethod42(DWORD_PTR a) = 0;
    virtual HRESULT STDMETHODCALLTYPE ItemMethod43(DWORD_PTR a) = 0;
    virtual HRESULT STDMETHODCALLTYPE ItemMethod44(ULONG* out) = 0;
    // 45
    virtual HRESULT STDMETHODCALLTYPE GetProvider3(IzrProvider3** provider) = 0;
    // 46 to 48
    virtual HRESULT STDMETHODCALLTYPE ItemMethod46(DWORD_PTR a) = 0;
    virtual HRESULT STDMETHODCALLTYPE ItemMethod47(DWORD_PTR a, DWORD_PTR b) = 0;
    virtual HRESULT STDMETHODCALLTYPE ItemMethod48(DWORD_PTR a) = 0;
};
__CRT_UUID_DECL(IzrItemUI, 0x068CEEA0, 0xD809, 0x11D2, 0x95, 0x4B, 0x00, 0x60, 0x97, 0xB7, 0x7F, 0xC1)
struct IzrItemUI2 : public IzrItemUI {};
__CRT_UUID_DECL(IzrItemUI2, 0xEB0BB83E, 0xB1EC, 0x48E6, 0xB6, 0xDA, 0x4C, 0x77, 0x17, 0xDF, 0x71, 0x1E)
struct IzrItemUI3 : public IzrItemUI2 {};
__CRT_UUID_DECL(IzrItemUI3, 0xB62F77EA, 0xFB68, 0x4E99, 0x9F, 0x8C, 0x64, 0xA0, 0x7A, 0xC2, 0x0C, 0x53)
struct IzrItemUI4 : public IzrItemUI3 {};
__CRT_UUID_DECL(IzrItemUI4, 0xF61A1ED0, 0xA03D, 0x4236, 0x8F, 0x05, 0x30, 0x0D, 0x5A, 0xB4, 0xD9, 0x1B)
struct IzrItemUI5 : public IzrItemUI4 {};
__CRT_UUID_DECL(IzrItemUI5, 0x4C163C4A, 0xC6D2, 0x497B, 0x90, 0x05, 0x7E, 0x82, 0x3D, 0xFB, 0x80, 0x19)

struct IzrBindable2 : public IzrBindable {
    // 7
    virtual HRESULT STDMETHODCALLTYPE BindableMethod7() = 0;
};
__CRT_UUID_DECL(IzrBindable2, 0x30008506, 0x992A, 0x42A5, 0x82, 0x5F, 0xCC, 0x98, 0xA7, 0xC9, 0xDA, 0x08)

// Asked before the host unbinds an item object.
struct IzrUnBindable : public IUnknown {
    // 3
    virtual HRESULT STDMETHODCALLTYPE CanUnbind(const QXIM* item, IUnknown* itemUI) = 0;
};
__CRT_UUID_DECL(IzrUnBindable, 0x046F23B6, 0x5EEF, 0x4B69, 0x9C, 0xEE, 0x76, 0xCD, 0x5E, 0x86, 0xE1, 0x55)

struct IzrPersistableItem : public IUnknown {
    // 3 to 7
    virtual HRESULT STDMETHODCALLTYPE PersistMethod3() = 0;
    virtual HRESULT STDMETHODCALLTYPE PersistMethod4() = 0;
    virtual HRESULT STDMETHODCALLTYPE PersistMethod5() = 0;
    virtual HRESULT STDMETHODCALLTYPE PersistMethod6() = 0;
    virtual HRESULT STDMETHODCALLTYPE PersistMethod7(DWORD_PTR a, DWORD_PTR b) = 0;
};
__CRT_UUID_DECL(IzrPersistableItem, 0x3A95B318, 0x2FE2, 0x44B3, 0xAF, 0x29, 0x9F, 0xDE, 0x04, 0x2F, 0x89, 0xE6)
struct IzrPersistableItem2 : public IzrPersistableItem {};
__CRT_UUID_DECL(IzrPersistableItem2, 0x009B8C2B, 0xB205, 0x423D, 0xB3, 0x48, 0xBE, 0x5D, 0xEB, 0xD7, 0x21, 0x74)
struct IzrPersistableItem3 : public IzrPersistableItem2 {};
__CRT_UUID_DECL(IzrPersistableItem3, 0x66F8E160, 0xC3ED, 0x43AD, 0xB0, 0x7B, 0xBD, 0x71, 0x27, 0x02, 0x9E, 0x97)

struct IzrDeviceOverride : public IUnknown {
    // 3: a new system string.
    virtual HRESULT STDMETHODCALLTYPE GetDeviceOverrideName(BSTR* name) = 0;
};
__CRT_UUID_DECL(IzrDeviceOverride, 0xDE5D34AC, 0x91C7, 0x4671, 0xB8, 0x20, 0x57, 0x1F, 0xE4, 0x25, 0x8A, 0x14)

// One attribute of an item UI; the host alone reads it.
struct IzrItemUIAttribute : public IUnknown {};
__CRT_UUID_DECL(IzrItemUIAttribute, 0xAF025DC3, 0x246E, 0x4207, 0xA5, 0x37, 0xA2, 0x0A, 0xAE, 0xA9, 0x57, 0x4E)

struct IzrEnumItemUIAttributes : public IUnknown {
    // 3: up to count attributes, each with a reference; S_OK when count came.
    virtual HRESULT STDMETHODCALLTYPE Next(ULONG count, IzrItemUIAttribute** attributes, ULONG* fetched) = 0;
    virtual HRESULT STDMETHODCALLTYPE Skip(ULONG count) = 0;
    virtual HRESULT STDMETHODCALLTYPE Reset() = 0;
    // 6: the clone starts at the first attribute.
    virtual HRESULT STDMETHODCALLTYPE Clone(IzrEnumItemUIAttributes** clone) = 0;
};
__CRT_UUID_DECL(IzrEnumItemUIAttributes, 0x8916EDBA, 0x9ECF, 0x4B75, 0x89, 0x57, 0x91, 0x6C, 0xAF, 0x1D, 0xCA,
                0x08)

// One change of the overlay images on an item's icon (IzrProjectItemUI::UpdateOverlays).
struct CzrOverlayEntry {
    const wchar_t* name;
    // 0 puts the image on the icon, any other value takes it off.
    ULONG remove;
};
static_assert(sizeof(CzrOverlayEntry) == 8);
static_assert(offsetof(CzrOverlayEntry, remove) == 4);

// The item object of a project item.
struct IzrProjectItemUI : public IUnknown {
    // 3: the object's item UI, without a reference.
    virtual HRESULT STDMETHODCALLTYPE GetItemUI(IzrItemUI5** itemUI) = 0;
    virtual HRESULT STDMETHODCALLTYPE ProjectItemMethod4(ULONG* out) = 0;
    // 5: the host item's file, a new system string.
    virtual HRESULT STDMETHODCALLTYPE GetFilePath(BSTR* path) = 0;
    // 6: the host project item, with a reference.
    virtual HRESULT STDMETHODCALLTYPE QueryHostItem(IovProjectItem** item) = 0;
    virtual HRESULT STDMETHODCALLTYPE CanCapability4() = 0;
    virtual HRESULT STDMETHODCALLTYPE ProjectItemMethod8(DWORD_PTR a) = 0;
    // 9
    virtual HRESULT STDMETHODCALLTYPE Rename(LPCWSTR name) = 0;
    virtual HRESULT STDMETHODCALLTYPE ProjectItemMethod10() = 0;
    virtual HRESULT STDMETHODCALLTYPE ShowProperties() = 0;
    virtual HRESULT STDMETHODCALLTYPE ProjectItemMethod12() = 0;
    virtual HRESULT STDMETHODCALLTYPE ProjectItemMethod13() = 0;
    // 14: S_OK when the item may be deleted.
    virtual HRESULT STDMETHODCALLTYPE CanDelete() = 0;
    virtual HRESULT STDMETHODCALLTYPE ProjectItemMethod15() = 0;
    virtual HRESULT STDMETHODCALLTYPE ProjectItemMethod16() = 0;
    virtual HRESULT STDMETHODCALLTYPE ProjectItemMethod17() = 0;
    virtual HRESULT STDMETHODCALLTYPE ProjectItemMethod18(DWORD_PTR a) = 0;
    // 19: S_OK when the set of overlay images changed, S_FALSE when not.
    virtual HRESULT STDMETHODCALLTYPE UpdateOverlays(ULONG count, const CzrOverlayEntry* entries) = 0;
    // 20: the icon of the state with the item's overlay images on it.
    virtual HRESULT STDMETHODCALLTYPE GetOverlayIcon(ULONG state, HICON* icon) = 0;
    virtual HRESULT STDMETHODCALLTYPE ProjectItemMethod21() = 0;
    virtual HRESULT STDMETHODCALLTYPE ProjectItemMethod22() = 0;
    // 23
    virtual HRESULT STDMETHODCALLTYPE GetHelpInfo(DWORD_PTR a, DWORD_PTR b, DWORD_PTR c, DWORD_PTR d,
                                                  DWORD_PTR e) = 0;
};
__CRT_UUID_DECL(IzrProjectItemUI, 0xE3E4CC3C, 0x5963, 0x4201, 0xB1, 0x6A, 0x16, 0xD2, 0x7F, 0xB2, 0x88, 0x2D)

struct IzrProjectItemValidator : public IUnknown {
    // 3: a non-zero state means the item's file is missing.
    virtual HRESULT STDMETHODCALLTYPE ValidatePath(ULONG* state) = 0;
};
__CRT_UUID_DECL(IzrProjectItemValidator, 0xEA75FD07, 0x22D4, 0x45C1, 0xA2, 0x11, 0xDB, 0x2E, 0x38, 0x0C, 0xB7, 0x9F)

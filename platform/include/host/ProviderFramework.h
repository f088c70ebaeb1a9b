#pragma once

// The host's provider framework interfaces: the ones the module implements for the host and
// the ones it calls on the host's objects.
//
// Every interface is a pure-virtual struct with stdcall methods in the host's vtable order; its
// IID is attached with __CRT_UUID_DECL, so code names it as __uuidof(Interface). Methods carry
// the host's names where they are known, otherwise MethodN.
//
// Method numbers: N counts QueryInterface, AddRef and Release as 0, 1 and 2, so Method3 is the
// first method after IUnknown. Where a method was described as "method n after IUnknown"
// (counted from 1), it appears here as Method(n + 2).

#include <unknwn.h>

// The host's 52-byte item identity record. The interfaces only pass it by pointer; the module
// and the host each declare its layout for themselves (the host's: host/HostQXIM.h).
struct QXIM;

// Enumerator of item identity records. Next deep-copies records into the caller's initialised
// array (the caller owns and clears them afterwards).
struct IEnumQXIM : public IUnknown {
    // 3: copies up to count records; fetched, when given, receives how many. S_OK when at least
    // one record was copied, S_FALSE when none was.
    virtual HRESULT STDMETHODCALLTYPE Next(ULONG count, QXIM* records, ULONG* fetched) = 0;
    // 4: S_FALSE when fewer than count records were left (the position is then at the end).
    virtual HRESULT STDMETHODCALLTYPE Skip(ULONG count) = 0;
    // 5
    virtual HRESULT STDMETHODCALLTYPE Reset() = 0;
    // 6: the clone starts at the first record.
    virtual HRESULT STDMETHODCALLTYPE Clone(IEnumQXIM** clone) = 0;
};
__CRT_UUID_DECL(IEnumQXIM, 0x827D9992, 0x2923, 0x4779, 0x8F, 0x59, 0x42, 0x82, 0xFE, 0x78, 0xD4, 0xF5)

// ---------------------------------------------------------------------------------------------
// The provider, its experts and batch parts, create-new wizards, commands and menus.
//
// Where the host gives one table for a versioned family (IzrProvider to IzrProvider5, and
// likewise the expert, wizard and command families) without saying which version adds which
// method, the whole table is declared on the oldest interface and the later versions add
// nothing: they are the same table under further IIDs. Arguments whose meaning the host keeps to
// itself are DWORD_PTR values (pointer-sized, so the stack clean-up of the stdcall methods is
// right).
//
// The unnamed methods carry the interface in their name (ProviderMethod7, ExpertMethod5,
// BindableMethod4, ...): one object implements many of these interfaces, and an implementation
// of Method7 would otherwise override every interface's Method7 of the same signature.

#include "host/ProviderFrameworkRecords.h"

#include <objidl.h>

struct ItemTypeDescription;
struct IzrProvider3;

// The host's callback of a provider. The IID is this stand-in's own.
struct IzrProviderCallback : public IUnknown {
    // 3: asks the host to delete the item that the record names.
    virtual HRESULT STDMETHODCALLTYPE RequestDelete(const QXIM* item) = 0;
};
__CRT_UUID_DECL(IzrProviderCallback, 0x638A0D9A, 0x810D, 0x40C5, 0xB7, 0xED, 0xF1, 0x3B, 0x5D, 0x83, 0x95, 0xB1)

// The host's site of a provider.
struct IzrProviderSite : public IUnknown {
    // 3: the host takes a newly created item; the record's item id is the new item's id.
    virtual HRESULT STDMETHODCALLTYPE AddCreatedItem(QXIM* record) = 0;
    // 4 to 30
    virtual HRESULT STDMETHODCALLTYPE SiteMethod4() = 0;
    virtual HRESULT STDMETHODCALLTYPE SiteMethod5() = 0;
    virtual HRESULT STDMETHODCALLTYPE SiteMethod6() = 0;
    virtual HRESULT STDMETHODCALLTYPE SiteMethod7() = 0;
    virtual HRESULT STDMETHODCALLTYPE SiteMethod8() = 0;
    virtual HRESULT STDMETHODCALLTYPE SiteMethod9() = 0;
    virtual HRESULT STDMETHODCALLTYPE SiteMethod10() = 0;
    virtual HRESULT STDMETHODCALLTYPE SiteMethod11() = 0;
    virtual HRESULT STDMETHODCALLTYPE SiteMethod12() = 0;
    virtual HRESULT STDMETHODCALLTYPE SiteMethod13() = 0;
    virtual HRESULT STDMETHODCALLTYPE SiteMethod14() = 0;
    virtual HRESULT STDMETHODCALLTYPE SiteMethod15() = 0;
    virtual HRESULT STDMETHODCALLTYPE SiteMethod16() = 0;
    virtual HRESULT STDMETHODCALLTYPE SiteMethod17() = 0;
    virtual HRESULT STDMETHODCALLTYPE SiteMethod18() = 0;
    virtual HRESULT STDMETHODCALLTYPE SiteMethod19() = 0;
    virtual HRESULT STDMETHODCALLTYPE SiteMethod20() = 0;
    virtual HRESULT STDMETHODCALLTYPE SiteMethod21() = 0;
    virtual HRESULT STDMETHODCALLTYPE SiteMethod22() = 0;
    virtual HRESULT STDMETHODCALLTYPE SiteMethod23() = 0;
    virtual HRESULT STDMETHODCALLTYPE SiteMethod24() = 0;
    virtual HRESULT STDMETHODCALLTYPE SiteMethod25() = 0;
    virtual HRESULT STDMETHODCALLTYPE SiteMethod26() = 0;
    virtual HRESULT STDMETHODCALLTYPE SiteMethod27() = 0;
    virtual HRESULT STDMETHODCALLTYPE SiteMethod28() = 0;
    virtual HRESULT STDMETHODCALLTYPE SiteMethod29() = 0;
    virtual HRESULT STDMETHODCALLTYPE SiteMethod30() = 0;
    // 31: the provider object of the project's provider of that GUID, with a reference.
    virtual HRESULT STDMETHODCALLTYPE GetProviderObject(GUID provider, IUnknown** object) = 0;
    // 32 to 34
    virtual HRESULT STDMETHODCALLTYPE SiteMethod32() = 0;
    virtual HRESULT STDMETHODCALLTYPE SiteMethod33() = 0;
    virtual HRESULT STDMETHODCALLTYPE SiteMethod34() = 0;
    // 35: the item object that stands for the item the record names, with a reference.
    virtual HRESULT STDMETHODCALLTYPE FindItemObject(const QXIM* record, IUnknown** object) = 0;
    // 36: the GUIDs of the project's providers, in a task-allocator array that the caller frees.
    virtual HRESULT STDMETHODCALLTYPE GetProviderGuids(GUID** providers, ULONG* count) = 0;
};
__CRT_UUID_DECL(IzrProviderSite, 0x324CA316, 0x40BF, 0x4E06, 0xB0, 0x1E, 0x81, 0xDB, 0x40, 0xDC, 0x5C, 0xE7)

// The host object of a provider; the module keeps it and hands it to the items it binds.
struct IzrProviderHost : public IUnknown {
    // 3
    virtual HRESULT STDMETHODCALLTYPE ProviderHostMethod3() = 0;
    // 4: the state of the command of the item with itemId is now state.
    virtual HRESULT STDMETHODCALLTYPE ProviderHostMethod4(GUID itemId, CzrCommandId command, ULONG state) = 0;
};
__CRT_UUID_DECL(IzrProviderHost, 0x601FD999, 0x7E99, 0x49A6, 0xB4, 0x5E, 0x38, 0x81, 0x8F, 0x21, 0x8E, 0x6D)

// The interface {EC070E2E-3305-457E-B4EC-B68D5263D5DC} of a provider's host object
// (IzrProvider::QueryHostInterface); of its slots the module calls only method 33.
struct IzrHostNotification : public IUnknown {
    // 3 to 32
    virtual HRESULT STDMETHODCALLTYPE NotificationMethod3() = 0;
    virtual HRESULT STDMETHODCALLTYPE NotificationMethod4() = 0;
    virtual HRESULT STDMETHODCALLTYPE NotificationMethod5() = 0;
    virtual HRESULT STDMETHODCALLTYPE NotificationMethod6() = 0;
    virtual HRESULT STDMETHODCALLTYPE NotificationMethod7() = 0;
    virtual HRESULT STDMETHODCALLTYPE NotificationMethod8() = 0;
    virtual HRESULT STDMETHODCALLTYPE NotificationMethod9() = 0;
    virtual HRESULT STDMETHODCALLTYPE NotificationMethod10() = 0;
    virtual HRESULT STDMETHODCALLTYPE NotificationMethod11() = 0;
    virtual HRESULT STDMETHODCALLTYPE NotificationMethod12() = 0;
    virtual HRESULT STDMETHODCALLTYPE NotificationMethod13() = 0;
    virtual HRESULT STDMETHODCALLTYPE NotificationMethod14() = 0;
    virtual HRESULT STDMETHODCALLTYPE NotificationMethod15() = 0;
    virtual HRESULT STDMETHODCALLTYPE NotificationMethod16() = 0;
    virtual HRESULT STDMETHODCALLTYPE NotificationMethod17() = 0;
    virtual HRESULT STDMETHODCALLTYPE NotificationMethod18() = 0;
    virtual HRESULT STDMETHODCALLTYPE NotificationMethod19() = 0;
    virtual HRESULT STDMETHODCALLTYPE NotificationMethod20() = 0;
    virtual HRESULT STDMETHODCALLTYPE NotificationMethod21() = 0;
    virtual HRESULT STDMETHODCALLTYPE NotificationMethod22() = 0;
    virtual HRESULT STDMETHODCALLTYPE NotificationMethod23() = 0;
    virtual HRESULT STDMETHODCALLTYPE NotificationMethod24() = 0;
    virtual HRESULT STDMETHODCALLTYPE NotificationMethod25() = 0;
    virtual HRESULT STDMETHODCALLTYPE NotificationMethod26() = 0;
    virtual HRESULT STDMETHODCALLTYPE NotificationMethod27() = 0;
    virtual HRESULT STDMETHODCALLTYPE NotificationMethod28() = 0;
    virtual HRESULT STDMETHODCALLTYPE NotificationMethod29() = 0;
    virtual HRESULT STDMETHODCALLTYPE NotificationMethod30() = 0;
    virtual HRESULT STDMETHODCALLTYPE NotificationMethod31() = 0;
    virtual HRESULT STDMETHODCALLTYPE NotificationMethod32() = 0;
    // 33: the item the record names changed; flags say how (0x220 after a command or a property
    // dialog, 0x224 for a refresh). The last three arguments are 0.
    virtual HRESULT STDMETHODCALLTYPE NotificationMethod33(const QXIM* item, ULONG flags, DWORD_PTR a, DWORD_PTR b,
                                               DWORD_PTR c) = 0;
};
__CRT_UUID_DECL(IzrHostNotification, 0xEC070E2E, 0x3305, 0x457E, 0xB4, 0xEC, 0xB6, 0x8D, 0x52, 0x63, 0xD5, 0xDC)

struct IzrProvider : public IUnknown {
    // 3: site and host must not be null.
    virtual HRESULT STDMETHODCALLTYPE Initialize(IUnknown* site, DWORD_PTR reserved1, IUnknown* host,
                                                 DWORD_PTR reserved2) = 0;
    // 4
    virtual HRESULT STDMETHODCALLTYPE Shutdown() = 0;
    // 5, 6: the word the host keeps in the module.
    virtual HRESULT STDMETHODCALLTYPE GetHostData(ULONG* data) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetHostData(ULONG data) = 0;
    // 7, 8
    virtual HRESULT STDMETHODCALLTYPE ProviderMethod7(DWORD_PTR a, DWORD_PTR b, DWORD_PTR c) = 0;
    virtual HRESULT STDMETHODCALLTYPE ProviderMethod8(DWORD_PTR a, DWORD_PTR b, DWORD_PTR c, DWORD_PTR d, DWORD_PTR e,
                                              DWORD_PTR f) = 0;
    // 9
    virtual HRESULT STDMETHODCALLTYPE GetReserved9(DWORD_PTR argument, ULONG* out) = 0;
    // 10: a task-allocator array that the caller frees; S_FALSE, with the array not written, for
    // an empty list.
    virtual HRESULT STDMETHODCALLTYPE EnumItemTypeIds(GUID** types, ULONG* count) = 0;
    // 11
    virtual HRESULT STDMETHODCALLTYPE GetProviderInfo(ProviderInfoRecord* info) = 0;
    // 12
    virtual HRESULT STDMETHODCALLTYPE GetReserved12(ULONG* out1, ULONG* out2, DWORD_PTR argument) = 0;
    // 13: the item object for the record, aggregated into outer.
    virtual HRESULT STDMETHODCALLTYPE RequestItemUI(const QXIM* item, IUnknown* outer, IUnknown** out) = 0;
    // 14: the index-th further object bound to the item object itemUI.
    virtual HRESULT STDMETHODCALLTYPE RequestBindableObject(const QXIM* item, IUnknown* itemUI, ULONG index,
                                                            IUnknown* outer, IUnknown** out) = 0;
    // 15
    virtual HRESULT STDMETHODCALLTYPE SetHostCallback(IzrProviderCallback* callback) = 0;
    // 16
    virtual HRESULT STDMETHODCALLTYPE LookupItemTypeName(const GUID* type, BSTR* name) = 0;
    // 17: a task-allocator array of records whose names and type arrays the caller frees too.
    virtual HRESULT STDMETHODCALLTYPE EnumItemTypeDescriptions(ItemTypeDescription** descriptions,
                                                               ULONG* count) = 0;
    // 18
    virtual HRESULT STDMETHODCALLTYPE GetReserved18(ULONG* out) = 0;
    // 19, 20
    virtual HRESULT STDMETHODCALLTYPE ProviderMethod19() = 0;
    virtual HRESULT STDMETHODCALLTYPE ProviderMethod20(DWORD_PTR a, DWORD_PTR b) = 0;
    // 21
    virtual HRESULT STDMETHODCALLTYPE QueryHostInterface(IUnknown** out) = 0;
    // 22
    virtual HRESULT STDMETHODCALLTYPE GetSite(IUnknown** site) = 0;
    // 23: as EnumItemTypeIds.
    virtual HRESULT STDMETHODCALLTYPE EnumBindableTypeIds(GUID** types, ULONG* count) = 0;
    // 24
    virtual HRESULT STDMETHODCALLTYPE ProviderMethod24() = 0;
};
__CRT_UUID_DECL(IzrProvider, 0xB7352CE0, 0xDAEF, 0x11D2, 0x95, 0x4B, 0x00, 0x60, 0x97, 0xB7, 0x7F, 0xC1)

struct IzrProvider2 : public IzrProvider {};
__CRT_UUID_DECL(IzrProvider2, 0xE047C79C, 0x91EB, 0x4CB0, 0xAF, 0xEE, 0xBE, 0xC2, 0x8D, 0xF5, 0x0E, 0xA1)
struct IzrProvider3 : public IzrProvider2 {};
__CRT_UUID_DECL(IzrProvider3, 0xA85B2124, 0xAFDA, 0x4E38, 0x93, 0x1E, 0xB9, 0xE4, 0xAC, 0xA2, 0x2B, 0xDD)
struct IzrProvider4 : public IzrProvider3 {};
__CRT_UUID_DECL(IzrProvider4, 0x6E07EB5C, 0x51A8, 0x4D27, 0xAF, 0x45, 0x58, 0x64, 0x4E, 0xF9, 0xD5, 0xEB)
struct IzrProvider5 : public IzrProvider4 {};
__CRT_UUID_DECL(IzrProvider5, 0xA7E5C5DF, 0x5099, 0x4E53, 0xB8, 0x19, 0x10, 0x64, 0x72, 0x61, 0xF8, 0x06)

struct IzrQuestionableProvider : public IUnknown {
    // 3: two task-allocator arrays of count entries; the caller frees them and each string.
    virtual HRESULT STDMETHODCALLTYPE QueryQuestionableItemTypes(GUID** types, BSTR** texts, ULONG* count) = 0;
};
__CRT_UUID_DECL(IzrQuestionableProvider, 0xB410A108, 0x717C, 0x4DEC, 0x9B, 0x21, 0x76, 0x3C, 0x17, 0xEB, 0x45,
                0x9A)

// An import/export expert of the host's copy framework.
struct IzrpcExpert : public IUnknown {
    // 3
    virtual HRESULT STDMETHODCALLTYPE ExpertMethod3(DWORD_PTR a) = 0;
    // 4
    virtual HRESULT STDMETHODCALLTYPE GetExpertInfo(ExpertInfoRecord* info) = 0;
    // 5 to 19
    virtual HRESULT STDMETHODCALLTYPE ExpertMethod5(DWORD_PTR a) = 0;
    virtual HRESULT STDMETHODCALLTYPE ExpertMethod6(DWORD_PTR a, DWORD_PTR b) = 0;
    virtual HRESULT STDMETHODCALLTYPE ExpertMethod7(DWORD_PTR a, DWORD_PTR b) = 0;
    virtual HRESULT STDMETHODCALLTYPE ExpertMethod8(DWORD_PTR a, DWORD_PTR b, DWORD_PTR c, DWORD_PTR d, DWORD_PTR e) = 0;
    virtual HRESULT STDMETHODCALLTYPE ExpertMethod9(DWORD_PTR a, DWORD_PTR b, DWORD_PTR c, DWORD_PTR d, DWORD_PTR e,
                                              DWORD_PTR f) = 0;
    virtual HRESULT STDMETHODCALLTYPE ExpertMethod10() = 0;
    virtual HRESULT STDMETHODCALLTYPE ExpertMethod11(DWORD_PTR a, const QXIM* item, DWORD_PTR c) = 0;
    virtual HRESULT STDMETHODCALLTYPE ExpertMethod12(DWORD_PTR a, DWORD_PTR b) = 0;
    virtual HRESULT STDMETHODCALLTYPE ExpertMethod13(DWORD_PTR a, DWORD_PTR b) = 0;
    virtual HRESULT STDMETHODCALLTYPE ExpertMethod14(DWORD_PTR a, DWORD_PTR b, DWORD_PTR c, DWORD_PTR d) = 0;
    virtual HRESULT STDMETHODCALLTYPE ExpertMethod15(DWORD_PTR a, DWORD_PTR b, DWORD_PTR c, DWORD_PTR d, DWORD_PTR e,
                                               DWORD_PTR f) = 0;
    virtual HRESULT STDMETHODCALLTYPE ExpertMethod16(DWORD_PTR a, DWORD_PTR b, DWORD_PTR c) = 0;
    virtual HRESULT STDMETHODCALLTYPE ExpertMethod17(DWORD_PTR a, DWORD_PTR b, DWORD_PTR c, DWORD_PTR d, DWORD_PTR e,
                                               DWORD_PTR f) = 0;
    virtual HRESULT STDMETHODCALLTYPE ExpertMethod18(DWORD_PTR a, DWORD_PTR b, DWORD_PTR c) = 0;
    virtual HRESULT STDMETHODCALLTYPE ExpertMethod19() = 0;
    // 20 to 24
    virtual HRESULT STDMETHODCALLTYPE ExpertMethod20(DWORD_PTR a) = 0;
    virtual HRESULT STDMETHODCALLTYPE ExpertMethod21(ULONG flag, DWORD_PTR value) = 0;
    virtual HRESULT STDMETHODCALLTYPE ExpertMethod22(DWORD_PTR a, const LONG* number, DWORD_PTR c) = 0;
    virtual HRESULT STDMETHODCALLTYPE ExpertMethod23(DWORD_PTR a, DWORD_PTR b, DWORD_PTR c) = 0;
    virtual HRESULT STDMETHODCALLTYPE ExpertMethod24(ULONG flag, DWORD_PTR argument) = 0;
};
__CRT_UUID_DECL(IzrpcExpert, 0x050C6D4F, 0x78B6, 0x4E03, 0x88, 0x6C, 0x1B, 0x58, 0x30, 0x61, 0xA7, 0xAE)
struct IzrpcExpert2 : public IzrpcExpert {};
__CRT_UUID_DECL(IzrpcExpert2, 0x4E3EAB00, 0xEA1D, 0x11D7, 0x95, 0xED, 0x00, 0x07, 0x95, 0xB9, 0x84, 0x3F)

struct IzrObjectDeleter : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE DeleterMethod3(DWORD_PTR a, DWORD_PTR b, DWORD_PTR c) = 0;
    virtual HRESULT STDMETHODCALLTYPE DeleterMethod4(DWORD_PTR a, DWORD_PTR b, DWORD_PTR c) = 0;
};
__CRT_UUID_DECL(IzrObjectDeleter, 0x7576FF69, 0x04D3, 0x4D82, 0xB0, 0xA5, 0x15, 0xD1, 0xCE, 0xE7, 0x18, 0xD9)

struct IzrReportable : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE ReportableMethod3(DWORD_PTR a, DWORD_PTR b, DWORD_PTR c, DWORD_PTR d) = 0;
    // 4: an item's name, 5: an item's icon of a state (as IzrItemUI's).
    virtual HRESULT STDMETHODCALLTYPE ReportableMethod4(BSTR* name) = 0;
    virtual HRESULT STDMETHODCALLTYPE ReportableMethod5(ULONG state, HICON* icon) = 0;
};
__CRT_UUID_DECL(IzrReportable, 0x392574D4, 0x4D33, 0x4BEC, 0x89, 0x8A, 0x0A, 0x80, 0xBE, 0x02, 0x55, 0xF8)

struct IzrTechSupport : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE TechSupportMethod3(DWORD_PTR a, DWORD_PTR b) = 0;
    virtual HRESULT STDMETHODCALLTYPE TechSupportMethod4(DWORD_PTR a, DWORD_PTR b, DWORD_PTR c, DWORD_PTR d) = 0;
};
__CRT_UUID_DECL(IzrTechSupport, 0xDD4BD904, 0xBA32, 0x4BFA, 0xAA, 0x5E, 0xB4, 0x97, 0xC0, 0x03, 0x7E, 0x26)

// The batch builders of a provider: one method each; the second argument must not be null.
struct IzrBatchPopupMenu : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Build(DWORD_PTR first, void* second, DWORD_PTR third) = 0;
};
__CRT_UUID_DECL(IzrBatchPopupMenu, 0x6BEB13C8, 0x6CCE, 0x4018, 0x86, 0x0C, 0xAE, 0x3D, 0x08, 0xBC, 0xD6, 0x57)
struct IzrBatchMenu : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Build(DWORD_PTR first, void* second, DWORD_PTR third) = 0;
};
__CRT_UUID_DECL(IzrBatchMenu, 0x6077A330, 0xE00B, 0x49C1, 0xB7, 0xB2, 0xEC, 0x2E, 0xBC, 0xDB, 0x16, 0x9E)
struct IzrBatchToolbar : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Build(DWORD_PTR first, void* second, DWORD_PTR third) = 0;
};
__CRT_UUID_DECL(IzrBatchToolbar, 0xC12D63CB, 0x6D69, 0x4FD0, 0x84, 0x87, 0x61, 0x01, 0xD9, 0x54, 0x00, 0x7E)

struct IzrBatchCommand : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE BatchCommandMethod3(GUID group, DWORD_PTR a, DWORD_PTR b) = 0;
    virtual HRESULT STDMETHODCALLTYPE BatchCommandMethod4(DWORD_PTR a, DWORD_PTR b) = 0;
    virtual HRESULT STDMETHODCALLTYPE BatchCommandMethod5(DWORD_PTR a, DWORD_PTR b) = 0;
    virtual HRESULT STDMETHODCALLTYPE BatchCommandMethod6(DWORD_PTR a, DWORD_PTR b) = 0;
};
__CRT_UUID_DECL(IzrBatchCommand, 0xADEDDFEF, 0x8B89, 0x4DF3, 0xA7, 0x83, 0x67, 0x71, 0x57, 0x7F, 0x1A, 0x14)

// An object bound to a project item: an item object or a create-new wizard.
struct IzrBindable : public IUnknown {
    // 3: copies the object's identity into an initialised record.
    virtual HRESULT STDMETHODCALLTYPE GetQXIM(QXIM* record) = 0;
    virtual HRESULT STDMETHODCALLTYPE BindableMethod4(ULONG* out) = 0;
    virtual HRESULT STDMETHODCALLTYPE BindableMethod5(QXIM* record) = 0;
    // 6
    virtual HRESULT STDMETHODCALLTYPE BindToHost() = 0;
};
__CRT_UUID_DECL(IzrBindable, 0xD90E2BD6, 0x3EF6, 0x463C, 0xA7, 0x83, 0x5B, 0xC3, 0x07, 0xB7, 0xA4, 0xF6)

// A create-new wizard.
struct IzrCreateNewWizard : public IUnknown {
    // 3: the entries offered under a category; a task-allocator array the host frees.
    virtual HRESULT STDMETHODCALLTYPE GetEntries(GUID category, ULONG* count, CzrCreateNewEntry** entries) = 0;
    // 4
    virtual HRESULT STDMETHODCALLTYPE WizardMethod4(GUID key, ULONG* out, ULONG argument) = 0;
    // 5
    virtual HRESULT STDMETHODCALLTYPE CreateItemId(ULONG argument, GUID* newId) = 0;
    // 6
    virtual HRESULT STDMETHODCALLTYPE WizardMethod6(DWORD_PTR argument) = 0;
    // 7: WizardMethod4 of *key.
    virtual HRESULT STDMETHODCALLTYPE WizardMethod7(ULONG a, const GUID* key, ULONG* out, ULONG b) = 0;
    // 8: creates the item of the chosen entry under the item whose identity parent is, and
    // writes the new item's identity into record.
    virtual HRESULT STDMETHODCALLTYPE CreateItem(const QXIM* parent, const GUID* chosenEntry, ULONG argument,
                                                 QXIM* record) = 0;
    // 9: WizardMethod6 of b.
    virtual HRESULT STDMETHODCALLTYPE WizardMethod9(ULONG a, ULONG b) = 0;
    // 10
    virtual HRESULT STDMETHODCALLTYPE GetProvider3(IzrProvider3** provider) = 0;
    // 11: the entries of the category that the GUID 8 bytes into the host's record names.
    virtual HRESULT STDMETHODCALLTYPE GetEntriesForRecord(const void* record, ULONG* count,
                                                          CzrCreateNewEntry** entries) = 0;
    // 12: GetEntriesForRecord of the last three arguments.
    virtual HRESULT STDMETHODCALLTYPE WizardMethod12(DWORD_PTR a, DWORD_PTR b, DWORD_PTR c, DWORD_PTR d,
                                               const void* record, ULONG* count, CzrCreateNewEntry** entries) = 0;
    // 13: WizardMethod7, its out written only when out is given.
    virtual HRESULT STDMETHODCALLTYPE WizardMethod13(ULONG a, const GUID* key, ULONG* out, ULONG b) = 0;
    // 14: CreateItem.
    virtual HRESULT STDMETHODCALLTYPE WizardMethod14(const QXIM* parent, const GUID* chosenEntry, ULONG argument,
                                               QXIM* record) = 0;
    // 15: WizardMethod9.
    virtual HRESULT STDMETHODCALLTYPE WizardMethod15(ULONG a, ULONG b) = 0;
};
__CRT_UUID_DECL(IzrCreateNewWizard, 0x9D370E12, 0x5A3D, 0x11D3, 0x9E, 0x8F, 0x00, 0x60, 0x97, 0xB7, 0x7F, 0xC1)
struct IzrCreateNewWizard2 : public IzrCreateNewWizard {};
__CRT_UUID_DECL(IzrCreateNewWizard2, 0xFBF64F2C, 0x3A38, 0x47FC, 0x82, 0x03, 0x26, 0x5C, 0x50, 0xE2, 0xCB, 0xB4)
struct IzrCreateNewWizard3 : public IzrCreateNewWizard2 {};
__CRT_UUID_DECL(IzrCreateNewWizard3, 0xED486801, 0x230D, 0x45F5, 0xA2, 0x0C, 0xD1, 0xD3, 0xE5, 0x1D, 0x3D, 0xBC)
struct IzrCreateNewWizard4 : public IzrCreateNewWizard3 {};
__CRT_UUID_DECL(IzrCreateNewWizard4, 0xC4C8CD81, 0x6743, 0x4D25, 0xB4, 0xA8, 0xE1, 0xD0, 0x6C, 0xD0, 0x80, 0xBA)
struct IzrCreateNewWizard5 : public IzrCreateNewWizard4 {};
__CRT_UUID_DECL(IzrCreateNewWizard5, 0xB9ECDCCB, 0xE555, 0x452A, 0xA2, 0x7C, 0x7F, 0x5B, 0x5C, 0x5E, 0x6B, 0x92)

// The command part of an item object.
struct IzrCommand : public IUnknown {
    // 3 to 6
    virtual HRESULT STDMETHODCALLTYPE Execute(CzrCommandId command) = 0;
    // The host reads the status from the record.
    virtual HRESULT STDMETHODCALLTYPE QueryStatus(CommandStatusRecord* status) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetState(CzrCommandId command, ULONG* state) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetState(CzrCommandId command, ULONG newState, ULONG* oldState) = 0;
};
__CRT_UUID_DECL(IzrCommand, 0x89F2A0A9, 0x2E9A, 0x42DC, 0x8C, 0x72, 0x62, 0x03, 0x68, 0x7E, 0x28, 0x3E)
struct IzrCommand2 : public IzrCommand {
    // 7, 8
    virtual HRESULT STDMETHODCALLTYPE CommandMethod7(DWORD_PTR argument) = 0;
    virtual HRESULT STDMETHODCALLTYPE CommandMethod8(DWORD_PTR argument) = 0;
};
__CRT_UUID_DECL(IzrCommand2, 0x44480842, 0x4C1A, 0x4431, 0xB7, 0x45, 0x7B, 0xC9, 0x67, 0x7D, 0x6E, 0xD5)

// The host's build target of menus, context menus, toolbars and status bars. The IID is this
// stand-in's own.
struct IzrMenuTarget : public IUnknown {
    // 3: the target copies what it keeps; the caller frees the descriptor's texts afterwards.
    virtual HRESULT STDMETHODCALLTYPE AddItem(const CzrMenuItemDescriptor* item) = 0;
};
__CRT_UUID_DECL(IzrMenuTarget, 0x7D7EB4CE, 0xA123, 0x492C, 0x90, 0xDC, 0x3E, 0x51, 0xBE, 0x94, 0x3F, 0x0B)

// The four build parts of an item object: each adds its rows to the target.
struct IzrMenu : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Build(ULONG flags, IzrMenuTarget* target) = 0;
};
__CRT_UUID_DECL(IzrMenu, 0x983654E4, 0x10EA, 0x48D9, 0x8B, 0x40, 0x26, 0x67, 0xC8, 0x64, 0x7F, 0x33)
struct IzrPopupMenu : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Build(ULONG flags, IzrMenuTarget* target) = 0;
};
__CRT_UUID_DECL(IzrPopupMenu, 0xB9EEAAFF, 0xA33E, 0x45B0, 0xA3, 0xEA, 0x48, 0xCC, 0x64, 0x2B, 0x22, 0x04)
struct IzrToolbar : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Build(ULONG flags, IzrMenuTarget* target) = 0;
};
__CRT_UUID_DECL(IzrToolbar, 0x797AC146, 0xD70B, 0x4CFB, 0xA3, 0xE6, 0x39, 0x01, 0xDB, 0xF5, 0xEA, 0x94)
struct IzrStatusbar : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Build(ULONG flags, IzrMenuTarget* target) = 0;
};
__CRT_UUID_DECL(IzrStatusbar, 0xFBB9203C, 0x506F, 0x4CE6, 0x93, 0x77, 0xAC, 0x30, 0xD7, 0x4B, 0x72, 0x16)

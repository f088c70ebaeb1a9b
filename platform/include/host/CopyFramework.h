#pragma once

// The host's copy framework, on which discovery and deployment (build, upload, compare) are
// built: the expert that a provider hands the framework, the copier the expert makes for one
// run, the copy source through which a discovery copier reaches the item under which the run
// happens, the sinks into which experts register their types and themselves, copiers describe
// their records and checks report their conflicts, and the conflicts themselves.
//
// Conventions as in host/Project.h: stdcall methods in the host's vtable order, IIDs through
// __CRT_UUID_DECL; N counts QueryInterface, AddRef and Release as 0, 1 and 2, so "the n-th
// operation after IUnknown" (counted from 1) is position n + 2. The host gives the IIDs of the
// expert, the copier, the copy source and the conflict resolution; those of the sinks, the
// conflict and its enumerator are this stand-in's own.
// The copier's slots that the host keeps to itself are CopierMethodN, with the argument
// counts the host gives.

#include "host/ProviderFramework.h"

#include <oleauto.h>
#include <unknwn.h>
#include <windows.h>

struct QXIM;
struct IEnumQXIM;
struct IovProjectItem;

// What an expert's record description flags say.
inline constexpr ULONG kCopyRecordNotCopyable = 0x1;
// The copier's own folder record (with kCopyRecordNotCopyable).
inline constexpr ULONG kCopyRecordFolder = 0x11;

// The host object through which a copier reaches the item under which the run happens.
struct IpcCopySource : public IUnknown {
    // 3: that host project item, with a reference.
    virtual HRESULT STDMETHODCALLTYPE GetSourceItem(IovProjectItem** item) = 0;
};
__CRT_UUID_DECL(IpcCopySource, 0x601E69A7, 0x19FB, 0x4BCD, 0xA5, 0x4C, 0xA0, 0xA0, 0x2E, 0x14, 0x6B, 0xD4)

// A check's finding about one item. The IID is this stand-in's own.
struct IpcConflict : public IUnknown {
    // 3: a deep copy of the item's record into the caller's initialised record.
    virtual HRESULT STDMETHODCALLTYPE GetItem(QXIM* item) = 0;
    // 4: 2 for a conflict the host cannot resolve.
    virtual HRESULT STDMETHODCALLTYPE GetKind(ULONG* kind) = 0;
    // 5: answers 1.
    virtual HRESULT STDMETHODCALLTYPE ConflictMethod5() = 0;
    // 6: the message as a new system string.
    virtual HRESULT STDMETHODCALLTYPE GetDescription(BSTR* description) = 0;
    // 7: the item's icon (the caller's value stays when there is none).
    virtual HRESULT STDMETHODCALLTYPE GetIcon(HICON* icon) = 0;
    // 8: the resolution the conflict offers; all zero: none.
    virtual HRESULT STDMETHODCALLTYPE GetResolution(GUID* resolution) = 0;
    // 9 to 12
    virtual HRESULT STDMETHODCALLTYPE ConflictMethod9() = 0;
    virtual HRESULT STDMETHODCALLTYPE ConflictMethod10() = 0;
    virtual HRESULT STDMETHODCALLTYPE ConflictMethod11() = 0;
    virtual HRESULT STDMETHODCALLTYPE ConflictMethod12() = 0;
};
__CRT_UUID_DECL(IpcConflict, 0x8E2B6C51, 0x3A0D, 0x4F7E, 0x9C, 0x14, 0x6B, 0x2D, 0x70, 0xE5, 0x3F, 0xA8)

// The resolution the user chose for a conflict, offered by the host's own conflicts
// {2C8EC7F6-65D0-4376-A3DF-184D916B7DA9}.
struct IpcConflictResolution : public IUnknown {
    // 3 to 14
    virtual HRESULT STDMETHODCALLTYPE ResolutionMethod3() = 0;
    virtual HRESULT STDMETHODCALLTYPE ResolutionMethod4() = 0;
    virtual HRESULT STDMETHODCALLTYPE ResolutionMethod5() = 0;
    virtual HRESULT STDMETHODCALLTYPE ResolutionMethod6() = 0;
    virtual HRESULT STDMETHODCALLTYPE ResolutionMethod7() = 0;
    virtual HRESULT STDMETHODCALLTYPE ResolutionMethod8() = 0;
    virtual HRESULT STDMETHODCALLTYPE ResolutionMethod9() = 0;
    virtual HRESULT STDMETHODCALLTYPE ResolutionMethod10() = 0;
    virtual HRESULT STDMETHODCALLTYPE ResolutionMethod11() = 0;
    virtual HRESULT STDMETHODCALLTYPE ResolutionMethod12() = 0;
    virtual HRESULT STDMETHODCALLTYPE ResolutionMethod13() = 0;
    virtual HRESULT STDMETHODCALLTYPE ResolutionMethod14() = 0;
    // 15: the chosen resolution's GUID text as a new system string.
    virtual HRESULT STDMETHODCALLTYPE GetChosenResolution(ULONG* value, DWORD_PTR reserved1, BSTR* text,
                                                          DWORD_PTR reserved2, DWORD_PTR reserved3) = 0;
};
__CRT_UUID_DECL(IpcConflictResolution, 0x2C8EC7F6, 0x65D0, 0x4376, 0xA3, 0xDF, 0x18, 0x4D, 0x91, 0x6B, 0x7D, 0xA9)

// Enumerator of conflicts. The IID is this stand-in's own.
struct IpcEnumConflict : public IUnknown {
    // 3: back to the first conflict.
    virtual HRESULT STDMETHODCALLTYPE Reset() = 0;
    // 4: the next conflict with a reference; S_FALSE at the end.
    virtual HRESULT STDMETHODCALLTYPE Next(ULONG count, IpcConflict** conflict, ULONG* fetched) = 0;
};
__CRT_UUID_DECL(IpcEnumConflict, 0x4D7A2E90, 0x1B6C, 0x4E53, 0xA8, 0x0F, 0x92, 0xC1, 0x5E, 0x37, 0xB4, 0x6D)

// The sink into which an expert registers the item types whose records it hands out.
struct IpcTypeSink : public IUnknown {
    // 3 to 5
    virtual HRESULT STDMETHODCALLTYPE TypeSinkMethod3() = 0;
    virtual HRESULT STDMETHODCALLTYPE TypeSinkMethod4() = 0;
    virtual HRESULT STDMETHODCALLTYPE TypeSinkMethod5() = 0;
    // 6: one item type.
    virtual HRESULT STDMETHODCALLTYPE RegisterType(GUID type) = 0;
};
__CRT_UUID_DECL(IpcTypeSink, 0x4C7E2B90, 0x1D35, 0x4F6A, 0x8E, 0x21, 0x5B, 0x93, 0x0A, 0xC4, 0x7D, 0x16)

// The sink into which an expert registers itself.
struct IpcExpertSink : public IUnknown {
    // 3: the expert of the provider in the category, its description, its icon and a further
    // text.
    virtual HRESULT STDMETHODCALLTYPE RegisterExpert(GUID provider, GUID category, LPCWSTR description, HICON icon,
                                                     LPCWSTR further) = 0;
};
__CRT_UUID_DECL(IpcExpertSink, 0x8A13F6D2, 0x5E40, 0x4B7C, 0x9D, 0x58, 0x27, 0xE6, 0xB1, 0x0C, 0x93, 0x4F)

// The sink into which a copier describes one record.
struct IpcDescriptionSink : public IUnknown {
    // 3: the record's label and icon, the record it is shown under (a blank record for a top
    // record), a reserved 0 and the flags (kCopyRecordNotCopyable, kCopyRecordFolder, or 0 for
    // a record that can be copied).
    virtual HRESULT STDMETHODCALLTYPE DescribeRecord(LPCWSTR label, HICON icon, const QXIM* parent, ULONG reserved,
                                                     ULONG flags) = 0;
};
__CRT_UUID_DECL(IpcDescriptionSink, 0xD05B7A38, 0x96E1, 0x4C2F, 0xB4, 0x7A, 0x61, 0x0D, 0xE3, 0x58, 0x2C, 0x95)

// Takes the conflicts of a check. The IID is this stand-in's own.
struct IpcCheckSink : public IUnknown {
    // 3: one conflict; the sink takes a reference of its own.
    virtual HRESULT STDMETHODCALLTYPE ReportConflict(IpcConflict* conflict) = 0;
};
__CRT_UUID_DECL(IpcCheckSink, 0x3E8C7A15, 0x2D94, 0x4F6B, 0xA0, 0x5C, 0x78, 0x1E, 0xB3, 0x49, 0xD2, 0x06)

// A copier: one run of an expert, from the listing to the copy.
struct IpcCopier3 : public IUnknown {
    // 3: the records the run found, its own folder record among them.
    virtual HRESULT STDMETHODCALLTYPE EnumItems(IEnumQXIM** records) = 0;
    // 4: describes one record into the sink.
    virtual HRESULT STDMETHODCALLTYPE DescribeItem(const QXIM* record, IpcDescriptionSink* sink) = 0;
    // 5
    virtual HRESULT STDMETHODCALLTYPE CopierMethod5(DWORD_PTR a, DWORD_PTR b) = 0;
    // 6: checks (or compares) one record; what it finds goes to the sink. Discovery copiers
    // check nothing.
    virtual HRESULT STDMETHODCALLTYPE CheckItem(const QXIM* record, IpcCheckSink* sink) = 0;
    // 7
    virtual HRESULT STDMETHODCALLTYPE CopierMethod7(DWORD_PTR a) = 0;
    // 8: copies the chosen records; conflicts are the resolutions the user chose (a compare's),
    // null for operations without them; the three further arguments are the framework's.
    virtual HRESULT STDMETHODCALLTYPE CopyItems(IEnumQXIM* chosen, IpcEnumConflict* conflicts, DWORD_PTR a,
                                                DWORD_PTR b, DWORD_PTR c) = 0;
    // 9 to 16
    virtual HRESULT STDMETHODCALLTYPE CopierMethod9(DWORD_PTR a, DWORD_PTR b) = 0;
    virtual HRESULT STDMETHODCALLTYPE CopierMethod10(DWORD_PTR a, DWORD_PTR b) = 0;
    virtual HRESULT STDMETHODCALLTYPE CopierMethod11(DWORD_PTR a, DWORD_PTR b, DWORD_PTR c) = 0;
    virtual HRESULT STDMETHODCALLTYPE CopierMethod12(DWORD_PTR a, DWORD_PTR b, DWORD_PTR c) = 0;
    virtual HRESULT STDMETHODCALLTYPE CopierMethod13(DWORD_PTR a, DWORD_PTR b, DWORD_PTR c, DWORD_PTR d) = 0;
    virtual HRESULT STDMETHODCALLTYPE CopierMethod14(DWORD_PTR a, DWORD_PTR b) = 0;
    virtual HRESULT STDMETHODCALLTYPE CopierMethod15() = 0;
    virtual HRESULT STDMETHODCALLTYPE CopierMethod16() = 0;
};
__CRT_UUID_DECL(IpcCopier3, 0x309F4C18, 0x6E11, 0x47C0, 0x9C, 0x56, 0x36, 0x7A, 0x93, 0xB0, 0x7C, 0xFF)

// A provider's expert on the framework.
struct IpcExpert3 : public IUnknown {
    // 3: registers the expert's item types into the type sink and itself into the expert sink;
    // the second argument is the framework's.
    virtual HRESULT STDMETHODCALLTYPE RegisterTypes(IpcTypeSink* types, DWORD_PTR argument, IpcExpertSink* experts) = 0;
    // 4: a new copier for a run from the source (it may make none: *copier stays null); the
    // second argument is the framework's, the fourth a pointer the framework always
    // gives (a deployment expert sets what it points at to null).
    virtual HRESULT STDMETHODCALLTYPE CreateCopier(IUnknown* source, DWORD_PTR argument, IpcCopier3** copier,
                                                   void** reserved) = 0;
};
__CRT_UUID_DECL(IpcExpert3, 0xCAD06D13, 0x2537, 0x4473, 0x85, 0x8A, 0x46, 0x51, 0x8A, 0xFC, 0x49, 0x16)

// The host's process data item service {5F828419-772D-47B6-A8F5-0404FAB5260E} of the project
// site, asked for with the interface of the same GUID: host items for the process data that a
// chassis' FPGA image declares.
struct IovProcessDataItemService : public IUnknown {
    // 3 to 7
    virtual HRESULT STDMETHODCALLTYPE ProcessDataMethod3() = 0;
    virtual HRESULT STDMETHODCALLTYPE ProcessDataMethod4() = 0;
    virtual HRESULT STDMETHODCALLTYPE ProcessDataMethod5() = 0;
    virtual HRESULT STDMETHODCALLTYPE ProcessDataMethod6() = 0;
    virtual HRESULT STDMETHODCALLTYPE ProcessDataMethod7() = 0;
    // 8: a process data item in the container (IovModrixModuleService::GetChassisContainer),
    // with a reference.
    virtual HRESULT STDMETHODCALLTYPE CreateProcessDataItem(LPCWSTR name, IUnknown* container, ULONG kind,
                                                            ULONG value16, ULONG value32, ULONG flag, ULONG index,
                                                            IUnknown** item) = 0;
};
__CRT_UUID_DECL(IovProcessDataItemService, 0x5F828419, 0x772D, 0x47B6, 0xA8, 0xF5, 0x04, 0x04, 0xFA, 0xB5, 0x26,
                0x0E)

// The host's module list service {96684608-6395-4DE3-952D-4B48A6B2BF49} of the project site,
// asked for with the interface of the same GUID: the Modrix modules that the host supports.
struct IovModuleListService : public IUnknown {
    // 3: count modules as two task-allocator arrays (vendor ids, product codes) that the caller
    // frees; both null with count 0 for none.
    virtual HRESULT STDMETHODCALLTYPE GetModuleList(ULONG* count, USHORT** vendorIds, USHORT** productCodes) = 0;
};
__CRT_UUID_DECL(IovModuleListService, 0x96684608, 0x6395, 0x4DE3, 0x95, 0x2D, 0x4B, 0x48, 0xA6, 0xB2, 0xBF, 0x49)

#pragma once

// The host's copy framework, through which deployment operations (build, upload, compare) run:
// experts register item types and create copiers; copiers list records, describe and check
// them, and copy the ones the host keeps; checks answer with conflicts.
//
// Method numbers: N counts QueryInterface, AddRef and Release as 0, 1 and 2, so Method3 is the
// first method after IUnknown. Where a method was described as "method n after IUnknown"
// (counted from 1), it appears here at position n + 2. Arguments whose meaning the host keeps
// to itself are DWORD_PTR values.

#include "host/ProviderFramework.h"

#include <unknwn.h>
#include <oleauto.h>

struct QXIM;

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

// Takes the item types an expert serves. The IID is this stand-in's own.
struct IpcTypeSink : public IUnknown {
    // 3 to 5
    virtual HRESULT STDMETHODCALLTYPE TypeSinkMethod3() = 0;
    virtual HRESULT STDMETHODCALLTYPE TypeSinkMethod4() = 0;
    virtual HRESULT STDMETHODCALLTYPE TypeSinkMethod5() = 0;
    // 6
    virtual HRESULT STDMETHODCALLTYPE RegisterType(GUID type) = 0;
};
__CRT_UUID_DECL(IpcTypeSink, 0x6A1F3B27, 0x8C49, 0x4D02, 0xB5, 0x7E, 0x21, 0x9D, 0x4C, 0x60, 0xE8, 0x13)

// Takes the operation an expert serves. The IID is this stand-in's own.
struct IpcExpertSink : public IUnknown {
    // 3: the kind of operation, a second identifier, the display name, a value and a text.
    virtual HRESULT STDMETHODCALLTYPE RegisterExpert(GUID kind, GUID second, LPCWSTR displayName, ULONG value,
                                                     LPCWSTR text) = 0;
};
__CRT_UUID_DECL(IpcExpertSink, 0x1C5E8D34, 0x7F2A, 0x4B96, 0x83, 0x4D, 0xE6, 0x0A, 0x92, 0x5B, 0x17, 0xC4)

// Takes the description of one record for the host's list. The IID is this stand-in's own.
struct IpcDescriptionSink : public IUnknown {
    // 3: label, icon, the parent's record (may be empty), a reserved value and flags.
    virtual HRESULT STDMETHODCALLTYPE Describe(LPCWSTR label, HICON icon, const QXIM* parent, ULONG reserved,
                                               ULONG flags) = 0;
};
__CRT_UUID_DECL(IpcDescriptionSink, 0x9B4D1E62, 0x5C3F, 0x4A87, 0x9E, 0x21, 0x3D, 0x7B, 0x06, 0xF4, 0x8A, 0x59)

// Takes the conflicts of a check. The IID is this stand-in's own.
struct IpcCheckSink : public IUnknown {
    // 3: one conflict; the sink takes a reference of its own.
    virtual HRESULT STDMETHODCALLTYPE ReportConflict(IpcConflict* conflict) = 0;
};
__CRT_UUID_DECL(IpcCheckSink, 0x3E8C7A15, 0x2D94, 0x4F6B, 0xA0, 0x5C, 0x78, 0x1E, 0xB3, 0x49, 0xD2, 0x06)

// One run of an operation: its records, their descriptions and checks, then the copy.
struct IpcCopier3 : public IUnknown {
    // 3: the records of the run.
    virtual HRESULT STDMETHODCALLTYPE EnumItems(IEnumQXIM** items) = 0;
    // 4
    virtual HRESULT STDMETHODCALLTYPE DescribeItem(const QXIM* item, IpcDescriptionSink* sink) = 0;
    // 5
    virtual HRESULT STDMETHODCALLTYPE CopierMethod5(DWORD_PTR a, DWORD_PTR b) = 0;
    // 6: checks (or compares) one record; findings go to the sink.
    virtual HRESULT STDMETHODCALLTYPE CheckItem(const QXIM* item, IpcCheckSink* sink) = 0;
    // 7
    virtual HRESULT STDMETHODCALLTYPE CopierMethod7(DWORD_PTR a) = 0;
    // 8: copies the records the host kept; conflicts (the compare's chosen resolutions) may be
    // null for operations without them.
    virtual HRESULT STDMETHODCALLTYPE CopyItems(IEnumQXIM* items, IpcEnumConflict* conflicts, DWORD_PTR a,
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

// A provider's expert for one operation.
struct IpcExpert3 : public IUnknown {
    // 3: the item types and the operation the expert serves; the second argument is not used.
    virtual HRESULT STDMETHODCALLTYPE Register(IpcTypeSink* types, DWORD_PTR reserved, IpcExpertSink* expert) = 0;
    // 4: the copier of one run over the host object; *second is only set to null.
    virtual HRESULT STDMETHODCALLTYPE CreateCopier(IUnknown* hostObject, DWORD_PTR reserved, IpcCopier3** copier,
                                                   void** second) = 0;
};
__CRT_UUID_DECL(IpcExpert3, 0xCAD06D13, 0x2537, 0x4473, 0x85, 0x8A, 0x46, 0x51, 0x8A, 0xFC, 0x49, 0x16)

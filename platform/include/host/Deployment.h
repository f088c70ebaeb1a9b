#pragma once

// The host's deployment framework: the package entry that its library "qxdp_host_end" creates
// (export "CreateAssemblyPackage"), the assembly that collects entries, the contexts that the
// host hands the build, upload and compare copiers, the deployed set and the diff service.
//
// Method numbers: N counts QueryInterface, AddRef and Release as 0, 1 and 2, so Method3 is the
// first method after IUnknown. Where a method was described as "method n after IUnknown"
// (counted from 1), it appears here at position n + 2. Slots whose meaning the host keeps to
// itself are MethodN placeholders without arguments. Texts handed in are NUL-terminated UTF-16;
// texts handed out are new system strings that the caller frees.

#include "host/CopyFramework.h"

#include <unknwn.h>
#include <oleauto.h>

struct QXIM;
struct IovAssemblyDeployment;

// One deployed item: its file, where it sits in the project and how the compare knows it.
// The IID is this stand-in's own.
struct DeploymentPackageEntry : public IUnknown {
    // 3, 4: the item path.
    virtual HRESULT STDMETHODCALLTYPE GetItemPath(BSTR* path) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetItemPath(LPCWSTR path) = 0;
    // 5, 6: the parent's item path.
    virtual HRESULT STDMETHODCALLTYPE GetParentPath(BSTR* path) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetParentPath(LPCWSTR path) = 0;
    // 7, 8
    virtual HRESULT STDMETHODCALLTYPE GetDisplayName(BSTR* name) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetDisplayName(LPCWSTR name) = 0;
    // 9, 10
    virtual HRESULT STDMETHODCALLTYPE GetChecksum(BSTR* checksum) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetChecksum(LPCWSTR checksum) = 0;
    // 11: how many related item paths the entry holds (position chosen here).
    virtual HRESULT STDMETHODCALLTYPE GetRelatedPathCount(ULONG* count) = 0;
    // 12: the related item path at the index (position chosen here); E_INVALIDARG past the end.
    virtual HRESULT STDMETHODCALLTYPE GetRelatedPath(ULONG index, BSTR* path) = 0;
    // 13: the file name (position chosen here).
    virtual HRESULT STDMETHODCALLTYPE GetFileName(BSTR* name) = 0;
    // 14
    virtual HRESULT STDMETHODCALLTYPE SetFileName(LPCWSTR name) = 0;
    // 15: the kind identifier (position chosen here).
    virtual HRESULT STDMETHODCALLTYPE GetKind(GUID* kind) = 0;
    // 16
    virtual HRESULT STDMETHODCALLTYPE SetKind(GUID kind) = 0;
    // 17: a copy of the document bytes in a task-allocator block that the caller frees; null and
    // 0 when there are none.
    virtual HRESULT STDMETHODCALLTYPE GetBytes(BYTE** bytes, ULONG* count) = 0;
    // 18: copies the bytes.
    virtual HRESULT STDMETHODCALLTYPE SetBytes(const BYTE* bytes, ULONG count) = 0;
    // 19
    virtual HRESULT STDMETHODCALLTYPE EntryMethod19() = 0;
    // 20: adds the item path of an item related to this one.
    virtual HRESULT STDMETHODCALLTYPE AddRelatedPath(LPCWSTR path) = 0;
};
__CRT_UUID_DECL(DeploymentPackageEntry, 0x7C3A91E4, 0x5B2D, 0x4F08, 0x8E, 0x61, 0xA4, 0x0C, 0x37, 0xD9, 0x52, 0xBE)

// The signature of the library's export "CreateAssemblyPackage": a new entry with one reference
// for the caller. Caller-cleaned.
typedef HRESULT(__cdecl* CreateAssemblyPackageFunction)(DeploymentPackageEntry** entry);

// The entries of one deployment. The IID is this stand-in's own.
struct DeploymentAssembly : public IUnknown {
    // 3: how many entries the assembly holds (position chosen here).
    virtual HRESULT STDMETHODCALLTYPE GetEntryCount(ULONG* count) = 0;
    // 4: the entry at the index with a reference (position chosen here); E_INVALIDARG past the end.
    virtual HRESULT STDMETHODCALLTYPE GetEntry(ULONG index, DeploymentPackageEntry** entry) = 0;
    // 5: adds an entry (the assembly takes a reference); mode 2 replaces an entry of the same
    // item path, any other mode refuses one with E_INVALIDARG. An entry without an item path or
    // file name is refused with E_INVALIDARG.
    virtual HRESULT STDMETHODCALLTYPE AddEntry(DeploymentPackageEntry* entry, ULONG mode) = 0;
    // 6: writes every entry into the folder (position chosen here; see the library's README);
    // on failure *error, when given, says which file and why.
    virtual HRESULT STDMETHODCALLTYPE WriteToFolder(LPCWSTR folder, BSTR* error) = 0;
    // 7: the entry of the item path with a reference, null (S_FALSE) when there is none
    // (position chosen here).
    virtual HRESULT STDMETHODCALLTYPE FindEntry(LPCWSTR itemPath, DeploymentPackageEntry** entry) = 0;
};
__CRT_UUID_DECL(DeploymentAssembly, 0xB15E6D27, 0x3C84, 0x4A9F, 0x97, 0x2B, 0x5E, 0x80, 0x1D, 0xC6, 0x4F, 0x33)

// The library's exports for the host: an empty assembly, and the assembly of a deployed folder
// (*error, when given, says what was refused). Caller-cleaned.
typedef HRESULT(__cdecl* CreateDeploymentAssemblyFunction)(DeploymentAssembly** assembly);
typedef HRESULT(__cdecl* OpenDeployedAssemblyFunction)(LPCWSTR folder, DeploymentAssembly** assembly, BSTR* error);

// The host object handed to the build factory {01946E31-5C7C-462E-98DC-95F147017D95}.
struct AssemblyBuildContext : public IUnknown {
    // 3 to 6
    virtual HRESULT STDMETHODCALLTYPE BuildContextMethod3() = 0;
    virtual HRESULT STDMETHODCALLTYPE BuildContextMethod4() = 0;
    virtual HRESULT STDMETHODCALLTYPE BuildContextMethod5() = 0;
    virtual HRESULT STDMETHODCALLTYPE BuildContextMethod6() = 0;
    // 7: the records to deploy as a task-allocator array of 52-byte records that the caller frees
    // (their names and further types stay the host's).
    virtual HRESULT STDMETHODCALLTYPE GetItems(ULONG* count, QXIM** items) = 0;
    // 8
    virtual HRESULT STDMETHODCALLTYPE BuildContextMethod8() = 0;
    // 9: the assembly of a project item, with a reference.
    virtual HRESULT STDMETHODCALLTYPE GetAssembly(IUnknown* projectItem, DeploymentAssembly** assembly) = 0;
};
__CRT_UUID_DECL(AssemblyBuildContext, 0x01946E31, 0x5C7C, 0x462E, 0x98, 0xDC, 0x95, 0xF1, 0x47, 0x01, 0x7D, 0x95)

// The deployed entries by item path. The IID is this stand-in's own.
struct DeployedSet : public IUnknown {
    // 3 to 17
    virtual HRESULT STDMETHODCALLTYPE SetMethod3() = 0;
    virtual HRESULT STDMETHODCALLTYPE SetMethod4() = 0;
    virtual HRESULT STDMETHODCALLTYPE SetMethod5() = 0;
    virtual HRESULT STDMETHODCALLTYPE SetMethod6() = 0;
    virtual HRESULT STDMETHODCALLTYPE SetMethod7() = 0;
    virtual HRESULT STDMETHODCALLTYPE SetMethod8() = 0;
    virtual HRESULT STDMETHODCALLTYPE SetMethod9() = 0;
    virtual HRESULT STDMETHODCALLTYPE SetMethod10() = 0;
    virtual HRESULT STDMETHODCALLTYPE SetMethod11() = 0;
    virtual HRESULT STDMETHODCALLTYPE SetMethod12() = 0;
    virtual HRESULT STDMETHODCALLTYPE SetMethod13() = 0;
    virtual HRESULT STDMETHODCALLTYPE SetMethod14() = 0;
    virtual HRESULT STDMETHODCALLTYPE SetMethod15() = 0;
    virtual HRESULT STDMETHODCALLTYPE SetMethod16() = 0;
    virtual HRESULT STDMETHODCALLTYPE SetMethod17() = 0;
    // 18: the entry of the item path with a reference; S_OK with null when it is not deployed.
    virtual HRESULT STDMETHODCALLTYPE FindEntry(LPCWSTR itemPath, DeploymentPackageEntry** entry) = 0;
};
__CRT_UUID_DECL(DeployedSet, 0x5F9C2B84, 0x6E13, 0x4D7A, 0xB8, 0x35, 0x0A, 0x6D, 0xC2, 0x91, 0xE4, 0x7F)

// The 52 bytes of a record, for the one method that takes a record by value.
struct QXIMBytes {
    BYTE bytes[52];
};

// The host object handed to the upload and compare factories {1F048592-FC1E-4657-B1B9-51FBC6E35B32}.
struct DeployedAssemblyContext : public IUnknown {
    // 3
    virtual HRESULT STDMETHODCALLTYPE DeployedContextMethod3() = 0;
    // 4: the entry of a deployed record, with a reference.
    virtual HRESULT STDMETHODCALLTYPE GetEntry(QXIMBytes record, DeploymentPackageEntry** entry) = 0;
    // 5: the deployed records, as a task-allocator array that the caller frees.
    virtual HRESULT STDMETHODCALLTYPE GetDeployedItems(ULONG* count, QXIM** items) = 0;
    // 6: the record of the target at which item paths start, into the caller's initialised record.
    virtual HRESULT STDMETHODCALLTYPE GetTargetRecord(QXIM* target) = 0;
    // 7: the item paths of the deployed entries, as a task-allocator array of system strings
    // that the caller frees (position chosen here: the compare's list).
    virtual HRESULT STDMETHODCALLTYPE GetDeployedItemPaths(ULONG* count, BSTR** paths) = 0;
    // 8: the deployed set, with a reference.
    virtual HRESULT STDMETHODCALLTYPE GetDeployedSet(DeployedSet** set) = 0;
    // 9, 10
    virtual HRESULT STDMETHODCALLTYPE DeployedContextMethod9() = 0;
    virtual HRESULT STDMETHODCALLTYPE DeployedContextMethod10() = 0;
    // 11: the item path of a record.
    virtual HRESULT STDMETHODCALLTYPE GetItemPath(const QXIM* record, BSTR* path) = 0;
    // 12: the record of an item path, into the caller's initialised record.
    virtual HRESULT STDMETHODCALLTYPE GetRecordOfPath(LPCWSTR path, QXIM* record) = 0;
    // 13 to 15: the three resolutions of a compared item.
    virtual HRESULT STDMETHODCALLTYPE ApplyResolution13(const QXIM* record) = 0;
    virtual HRESULT STDMETHODCALLTYPE ApplyResolution14(const QXIM* record) = 0;
    virtual HRESULT STDMETHODCALLTYPE ApplyResolution15(const QXIM* record) = 0;
};
__CRT_UUID_DECL(DeployedAssemblyContext, 0x1F048592, 0xFC1E, 0x4657, 0xB1, 0xB9, 0x51, 0xFB, 0xC6, 0xE3, 0x5B, 0x32)

// The host's diff service {54FBC8A3-E045-40D1-89AE-4841397A54AA}, asked for with the interface
// of the same GUID: the conflicts that the compare hands on.
struct DeploymentDiffService : public IUnknown {
    // 3 to 5
    virtual HRESULT STDMETHODCALLTYPE DiffServiceMethod3() = 0;
    virtual HRESULT STDMETHODCALLTYPE DiffServiceMethod4() = 0;
    virtual HRESULT STDMETHODCALLTYPE DiffServiceMethod5() = 0;
    // 6: an item of the project that is not deployed.
    virtual HRESULT STDMETHODCALLTYPE NotDeployedConflict(IovAssemblyDeployment* provider, const QXIM* item,
                                                          IpcConflict** conflict) = 0;
    // 7: a deployed item that is not in the project.
    virtual HRESULT STDMETHODCALLTYPE NotInProjectConflict(IovAssemblyDeployment* provider, const QXIM* item,
                                                           IpcConflict** conflict) = 0;
    // 8: an item whose deployed form differs from the project's.
    virtual HRESULT STDMETHODCALLTYPE DiffersConflict(IovAssemblyDeployment* provider, DeployedSet* deployed,
                                                      const QXIM* item, IpcConflict** conflict) = 0;
};
__CRT_UUID_DECL(DeploymentDiffService, 0x54FBC8A3, 0xE045, 0x40D1, 0x89, 0xAE, 0x48, 0x41, 0x39, 0x7A, 0x54, 0xAA)

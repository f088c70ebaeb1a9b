#pragma once

// The host's project-provider interfaces: what a provider implements so that the host can
// attach it to a project, load and check the project, ask where items may be placed, and ask
// for discovery experts, dependencies, scanned-I/O facts, item-type attributes and deployment
// experts. The host calls them; the module implements them.
//
// Conventions as in host/Project.h: stdcall methods in the host's vtable order, IIDs through
// __CRT_UUID_DECL; N counts QueryInterface, AddRef and Release as 0, 1 and 2, and "method n
// after IUnknown" (counted from 1) is position n + 2. Slots that only answer a fixed result
// carry the interface in their name (ProjectProviderMethod7, ...), because one object
// implements all of these interfaces.

#include <unknwn.h>
#include <oleauto.h>

struct QXIM;

struct IovProjectProvider : public IUnknown {
    // 3: keeps the project site (null is accepted).
    virtual HRESULT STDMETHODCALLTYPE AttachProject(IUnknown* site) = 0;
    // 4: the same as 3.
    virtual HRESULT STDMETHODCALLTYPE ProjectProviderMethod4(IUnknown* site) = 0;
    // 5: builds the provider's model of the attached project.
    virtual HRESULT STDMETHODCALLTYPE LoadProject(IUnknown* project) = 0;
    // 6: drops the project site.
    virtual HRESULT STDMETHODCALLTYPE DetachProject(IUnknown* project) = 0;
    // 7, 8: S_OK.
    virtual HRESULT STDMETHODCALLTYPE ProjectProviderMethod7() = 0;
    virtual HRESULT STDMETHODCALLTYPE ProjectProviderMethod8() = 0;
    // 9: the project check; count problems as two task-allocator arrays of system strings
    // (titles and texts) that the caller frees.
    virtual HRESULT STDMETHODCALLTYPE ValidateProject(IUnknown* project, ULONG* count, BSTR** titles,
                                                      BSTR** texts) = 0;
};
__CRT_UUID_DECL(IovProjectProvider, 0xF411DE64, 0x379C, 0x4CA3, 0xA2, 0x99, 0x0C, 0xF5, 0xA7, 0x34, 0x14, 0x14)

// The same table under a further IID.
struct IovProjectProvider2 : public IovProjectProvider {};
__CRT_UUID_DECL(IovProjectProvider2, 0xFFFC77CD, 0x2FF7, 0x4D90, 0x8F, 0xC9, 0x56, 0x25, 0xE2, 0x91, 0x40, 0x70)

struct IovChildValidator : public IUnknown {
    // 3 to 5: S_OK.
    virtual HRESULT STDMETHODCALLTYPE ChildValidatorMethod3() = 0;
    virtual HRESULT STDMETHODCALLTYPE ChildValidatorMethod4() = 0;
    virtual HRESULT STDMETHODCALLTYPE ChildValidatorMethod5() = 0;
    // 6: S_OK when the child item may stand under the parent item, E_FAIL when not.
    virtual HRESULT STDMETHODCALLTYPE ValidateChild(IUnknown* parentItem, IUnknown* childItem,
                                                    DWORD_PTR reserved) = 0;
    // 7: S_FALSE; takes what 8 takes.
    virtual HRESULT STDMETHODCALLTYPE ChildValidatorMethod7(GUID type, DWORD_PTR a, DWORD_PTR b,
                                                            DWORD_PTR c) = 0;
    // 8: S_FALSE when the type is not one of the provider's own item types, E_FAIL when it is.
    virtual HRESULT STDMETHODCALLTYPE CheckTypeNotOwn(GUID type, DWORD_PTR a, DWORD_PTR b, DWORD_PTR c) = 0;
};
__CRT_UUID_DECL(IovChildValidator, 0xEE13ACD8, 0xF56B, 0x405E, 0xA0, 0xD9, 0xB4, 0x58, 0x03, 0xB3, 0xAA, 0xAB)

struct IovDiscoveryExpertFactory : public IUnknown {
    // 3: count experts for the item, as two task-allocator arrays (provider ids, experts with
    // a reference each) that the caller frees.
    virtual HRESULT STDMETHODCALLTYPE CreateDiscoveryExperts(IUnknown* item, ULONG* count, GUID** providerIds,
                                                             IUnknown*** experts) = 0;
};
__CRT_UUID_DECL(IovDiscoveryExpertFactory, 0x5E3053F2, 0x457B, 0x4316, 0xBA, 0x7C, 0x12, 0x47, 0xC2, 0x63, 0x6E, 0x28)

struct IovDependencyProvider : public IUnknown {
    // 3: the items the record's item depends on, as a task-allocator array of IovDependencyItem
    // objects with a reference each; count 0 and null when there are none.
    virtual HRESULT STDMETHODCALLTYPE GetDependencies(const QXIM* item, ULONG* count, IUnknown*** dependencies) = 0;
};
__CRT_UUID_DECL(IovDependencyProvider, 0x4083718E, 0x2D66, 0x49B7, 0xA1, 0x32, 0xE0, 0xEC, 0x66, 0x23, 0xD8, 0xE4)

// The host's copy framework asks a deployment-expert factory for its experts. The IID is this
// stand-in's own: the provider keeps this part out of its interface map.
struct IovDeploymentExpertFactory : public IUnknown {
    // 3: as IovDiscoveryExpertFactory::CreateDiscoveryExperts, without an item.
    virtual HRESULT STDMETHODCALLTYPE CreateDeploymentExperts(ULONG* count, GUID** providerIds,
                                                              IUnknown*** experts) = 0;
};
__CRT_UUID_DECL(IovDeploymentExpertFactory, 0x2B8E5F3A, 0x61C4, 0x4D0B, 0x9E, 0x27, 0xC3, 0x5A, 0x18, 0xF0, 0x6D, 0x92)

struct IovAssemblyDeployment : public IUnknown {
    // 3 to 5: one factory each for building, uploading and comparing deployment assemblies: count,
    // a task-allocator array of kinds and one of factories (with a reference each).
    virtual HRESULT STDMETHODCALLTYPE CreateBuilderExperts(ULONG* count, GUID** kinds, IUnknown*** experts) = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateUploadExperts(ULONG* count, GUID** kinds, IUnknown*** experts) = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateDiffExperts(ULONG* count, GUID** kinds, IUnknown*** experts) = 0;
    // 6: out 1 when items of the type are deployed by this provider, else 0.
    virtual HRESULT STDMETHODCALLTYPE IsDeployableType(GUID type, ULONG* deployable) = 0;
    // 7: the item's checksum text as a new system string.
    virtual HRESULT STDMETHODCALLTYPE GetDeployChecksum(const QXIM* item, BSTR* checksum) = 0;
    // 8: what differs between the item and its deployed package entry, as a new system string.
    virtual HRESULT STDMETHODCALLTYPE DescribeDeployDifference(const QXIM* item, IUnknown* deployedEntry,
                                                               BSTR* text) = 0;
    // 9: S_OK.
    virtual HRESULT STDMETHODCALLTYPE AssemblyDeploymentMethod9() = 0;
    // 10: brings the provider's model in line with the project before a deployment.
    virtual HRESULT STDMETHODCALLTYPE RefreshBeforeDeploy() = 0;
    // 11, 12: answer a 32-bit value, not a result code.
    virtual ULONG STDMETHODCALLTYPE IsMasterDeployType(const QXIM* item) = 0;
    virtual ULONG STDMETHODCALLTYPE IsNullArgument(const void* argument) = 0;
};
__CRT_UUID_DECL(IovAssemblyDeployment, 0xF4EF94F2, 0x0E67, 0x447E, 0x84, 0xBC, 0x8A, 0xD7, 0x33, 0xE8, 0xD9, 0xA3)

struct IovScannedIOProvider : public IUnknown {
    // 3, 4: S_OK.
    virtual HRESULT STDMETHODCALLTYPE ScannedIOMethod3() = 0;
    virtual HRESULT STDMETHODCALLTYPE ScannedIOMethod4() = 0;
    // 5: out 1 when items of the type are masters of scanned I/O, else 0.
    virtual HRESULT STDMETHODCALLTYPE IsScannedIOMaster(GUID type, ULONG* out) = 0;
    // 6: the item's scanned-I/O value.
    virtual HRESULT STDMETHODCALLTYPE GetScannedIOValue(IUnknown* item, ULONG* out) = 0;
};
__CRT_UUID_DECL(IovScannedIOProvider, 0x8454DB7C, 0x97F9, 0x4454, 0x8D, 0x78, 0xE9, 0x95, 0x35, 0x84, 0x75, 0x58)

struct IovItemTypeAttributes : public IUnknown {
    // 3: count attribute GUIDs of the type as a task-allocator array the caller frees; count 0
    // and the array untouched for a type without attributes.
    virtual HRESULT STDMETHODCALLTYPE GetItemTypeAttributes(GUID type, ULONG* count, GUID** attributes) = 0;
};
__CRT_UUID_DECL(IovItemTypeAttributes, 0xFAA4ADD8, 0xF56B, 0x405E, 0xA0, 0xD9, 0xB4, 0x53, 0x23, 0xB3, 0xAA, 0xAD)

struct IovIOScanRequirements : public IUnknown {
    // 3, 4: out 1 when items of the type need the I/O scan, else 0; both slots answer alike.
    virtual HRESULT STDMETHODCALLTYPE RequiresIOScan(GUID type, ULONG* out) = 0;
    virtual HRESULT STDMETHODCALLTYPE IOScanRequirementsMethod4(GUID type, ULONG* out) = 0;
};
__CRT_UUID_DECL(IovIOScanRequirements, 0x6391ED72, 0x1473, 0x4EF1, 0x96, 0xCB, 0x7C, 0x60, 0x25, 0x28, 0x4E, 0x55)

// A dependency of a provider's item on another project item, which it stands for.
struct IovDependencyItem : public IUnknown {
    // 3: the item's identity record, filled like IovProjectItem::GetQXIM.
    virtual HRESULT STDMETHODCALLTYPE GetIdentity(QXIM* record) = 0;
    // 4: the item's name as a new system string.
    virtual HRESULT STDMETHODCALLTYPE GetName(BSTR* name) = 0;
    // 5, 7: the host's; forwarded to the item's methods 38 and 8.
    virtual HRESULT STDMETHODCALLTYPE DependencyMethod5(DWORD_PTR argument) = 0;
    // 6: S_OK.
    virtual HRESULT STDMETHODCALLTYPE DependencyMethod6(DWORD_PTR argument) = 0;
    virtual HRESULT STDMETHODCALLTYPE DependencyMethod7(DWORD_PTR argument) = 0;
    // 8: the flag the dependency was made with.
    virtual HRESULT STDMETHODCALLTYPE GetFlag(ULONG* flag) = 0;
};
__CRT_UUID_DECL(IovDependencyItem, 0x5B36F448, 0x2D6E, 0x469A, 0x8A, 0x46, 0x6E, 0x2C, 0x01, 0xED, 0x37, 0x31)

// The interface {85B4BAC4-01A9-4131-B06A-45C030F6B28C} of a host project item: its state while
// the host tears the item down.
struct IovProjectItemState : public IUnknown {
    // 3
    virtual HRESULT STDMETHODCALLTYPE ItemStateMethod3() = 0;
    // 4: 1 while the item is being closed, else 0.
    virtual HRESULT STDMETHODCALLTYPE IsClosing(ULONG* closing) = 0;
};
__CRT_UUID_DECL(IovProjectItemState, 0x85B4BAC4, 0x01A9, 0x4131, 0xB0, 0x6A, 0x45, 0xC0, 0x30, 0xF6, 0xB2, 0x8C)

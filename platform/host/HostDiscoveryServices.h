#pragma once

#include "HostObject.h"
#include "host/CopyFramework.h"

#include <utility>
#include <vector>

class HostProject;

// The item type of the process data items that the host makes for a chassis' FPGA image.
extern const GUID kHostProcessDataItemType;

// What a process data item carries from its creation, as persisted unsigned 32-bit properties.
inline constexpr wchar_t kProcessDataKindKey[] = L"pd.Kind";
inline constexpr wchar_t kProcessDataValue16Key[] = L"pd.Value16";
inline constexpr wchar_t kProcessDataValue32Key[] = L"pd.Value32";
inline constexpr wchar_t kProcessDataFlagKey[] = L"pd.Flag";
inline constexpr wchar_t kProcessDataIndexKey[] = L"pd.Index";

// The host's process data item service of one project: a process data item of the name below
// the container (the chassis item that IovModrixModuleService::GetChassisContainer gives), with
// its kind, values, flag and index as properties.
class HostProcessDataItemService : public IovProcessDataItemService, public HostObjectBase {
public:
    HOST_OBJECT_UNKNOWN()

    // Throws std::bad_alloc.
    static HostComPtr<HostProcessDataItemService> Create(HostProject* project);

    void DetachProject() noexcept { project_ = nullptr; }

    HRESULT STDMETHODCALLTYPE ProcessDataMethod3() noexcept override;
    HRESULT STDMETHODCALLTYPE ProcessDataMethod4() noexcept override;
    HRESULT STDMETHODCALLTYPE ProcessDataMethod5() noexcept override;
    HRESULT STDMETHODCALLTYPE ProcessDataMethod6() noexcept override;
    HRESULT STDMETHODCALLTYPE ProcessDataMethod7() noexcept override;
    // E_POINTER for a null name, container or out; E_INVALIDARG for a container that is no item
    // of the project.
    HRESULT STDMETHODCALLTYPE CreateProcessDataItem(LPCWSTR name, IUnknown* container, ULONG kind, ULONG value16,
                                                    ULONG value32, ULONG flag, ULONG index,
                                                    IUnknown** item) noexcept override;

protected:
    explicit HostProcessDataItemService(HostProject* project) noexcept : project_(project) {}
    IUnknown* HostQueryInterface(REFIID iid) noexcept;

private:
    HostProject* project_;
};

// The host's module list service: the Modrix modules (vendor id, product code) that the host
// supports, none until the session names them.
class HostModuleListService : public IovModuleListService, public HostObjectBase {
public:
    HOST_OBJECT_UNKNOWN()

    using Module = std::pair<USHORT, USHORT>;

    // Throws std::bad_alloc.
    static HostComPtr<HostModuleListService> Create();

    void SetModules(std::vector<Module> modules) noexcept { modules_ = std::move(modules); }

    // E_POINTER for a null out; E_OUTOFMEMORY with count 0 and both null.
    HRESULT STDMETHODCALLTYPE GetModuleList(ULONG* count, USHORT** vendorIds, USHORT** productCodes) noexcept override;

protected:
    HostModuleListService() = default;
    IUnknown* HostQueryInterface(REFIID iid) noexcept;

private:
    std::vector<Module> modules_;
};

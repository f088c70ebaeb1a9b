#pragma once

#include "HostObject.h"
#include "HostProjectItem.h"
#include "host/CreateNew.h"

class HostProject;
class HostProjectItem;

// The item types of the host's own that these services make (the Modrix module type is
// HostProjectItem.h's).
extern const GUID kHostFpgaTargetType;

// What a Modrix module item carries from its creation: the module's model ("QX " and its
// identity code in decimal) and its slot ("Slot " and the slot number), as text properties.
inline constexpr wchar_t kBrevTypeKey[] = L"brev.Type";
inline constexpr wchar_t kBrevLocationKey[] = L"brev.Location";

// The host's FPGA-target service of one project: an FPGA target item under the item that the
// record names, named as the caller asks ("FPGA Target" for a null or empty name). The second
// text is not kept by the stand-in.
class HostFpgaTargetService : public IovFpgaTargetService, public HostObjectBase {
public:
    HOST_OBJECT_UNKNOWN()

    // Throws std::bad_alloc.
    static HostComPtr<HostFpgaTargetService> Create(HostProject* project);

    // The project is closed: every call answers kHostItemDetached from now on.
    void DetachProject() noexcept { project_ = nullptr; }

    // E_POINTER for a null parent or out record, kHostNotFound for a parent id that names no
    // item of the project.
    HRESULT STDMETHODCALLTYPE CreateFpgaTarget(const QXIM* parent, LPCWSTR name, LPCWSTR second,
                                               QXIM* created) noexcept override;

protected:
    explicit HostFpgaTargetService(HostProject* project) noexcept : project_(project) {}
    IUnknown* HostQueryInterface(REFIID iid) noexcept;

private:
    HostProject* project_;
};

// The host's Modrix module service of one project: a Modrix module item under a project item
// of the project, named after its model; "brev.Type" and "brev.Location" are set once the item
// has its item object, so that their changes reach the item's observers.
class HostModrixModuleService : public IovModrixModuleService, public HostObjectBase {
public:
    HOST_OBJECT_UNKNOWN()

    // Throws std::bad_alloc.
    static HostComPtr<HostModrixModuleService> Create(HostProject* project);

    void DetachProject() noexcept { project_ = nullptr; }

    // E_POINTER for a null parent or out, E_INVALIDARG for a parent that is no item of the
    // project or a slot above 65535.
    HRESULT STDMETHODCALLTYPE CreateModule(ULONG vendorId, ULONG identityCode, ULONG slot, IUnknown* parent,
                                           IUnknown** created) noexcept override;
    // The chassis item itself: its process data items stand below it. E_POINTER for a null
    // argument, E_INVALIDARG for an item that is no item of the project.
    HRESULT STDMETHODCALLTYPE GetChassisContainer(IUnknown* chassisItem, IUnknown** container) noexcept override;

protected:
    explicit HostModrixModuleService(HostProject* project) noexcept : project_(project) {}
    IUnknown* HostQueryInterface(REFIID iid) noexcept;

private:
    HostProject* project_;
};

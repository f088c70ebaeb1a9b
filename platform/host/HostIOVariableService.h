#pragma once

#include "HostObject.h"
#include "host/IOVariables.h"

class HostProject;
class HostProjectItem;

// The item type of the host's I/O variables. Their items are the host's own: no provider is
// asked for an item object for them.
extern const GUID kHostIOVariableType;

// Where an I/O-variable item keeps what the service was given, as persisted properties of its
// own bag, so that they are saved with the project and read back with it.
inline constexpr wchar_t kIOVariableDisplayNameKey[] = L"IOVariable.DisplayName";
inline constexpr wchar_t kIOVariableTypeCodeKey[] = L"IOVariable.TypeCode";
inline constexpr wchar_t kIOVariableDirectionKey[] = L"IOVariable.Direction";
inline constexpr wchar_t kIOVariableIOIndexKey[] = L"IOVariable.IOIndex";

// The host's I/O-variable service (IOVariableInfoService) of one project, reached through the
// project site's QueryService. Items are made, changed and taken out only inside the project
// the service belongs to; any other object answers E_INVALIDARG.
class HostIOVariableService : public IOVariableInfoService, public HostObjectBase {
public:
    HOST_OBJECT_UNKNOWN()

    // Throws std::bad_alloc.
    static HostComPtr<HostIOVariableService> Create(HostProject* project);

    // The project is closed: every call answers kHostItemDetached from now on.
    void DetachProject() noexcept { project_ = nullptr; }
    // A declared fault, so that a test can see what its caller does with a refusal: after
    // `successes` more creates that succeed, every create answers `failure` and makes nothing.
    void FailCreatesAfter(ULONG successes, HRESULT failure) noexcept {
        createsBeforeFailure_ = successes;
        createFailure_ = failure;
    }

    // Beyond the interface's answers: E_INVALIDARG for an empty name, kHostItemDetached once the
    // project is closed.
    HRESULT STDMETHODCALLTYPE CreateIOVariable(LPCWSTR name, LPCWSTR displayName, IUnknown* parent, ULONG typeCode,
                                               ULONG direction, ULONG ioIndex, IUnknown** item) noexcept override;
    HRESULT STDMETHODCALLTYPE UpdateIOVariable(IUnknown* item, LPCWSTR name, ULONG typeCode, ULONG direction,
                                               ULONG ioIndex) noexcept override;
    // A value that the item's bag does not hold as the service wrote it answers kHostNotFound or
    // kHostTypeMismatch, with every out left null or 0.
    HRESULT STDMETHODCALLTYPE DescribeIOVariable(IUnknown* item, BSTR* name, ULONG* typeCode, ULONG* direction,
                                                 ULONG* ioIndex) noexcept override;
    HRESULT STDMETHODCALLTYPE RemoveIOVariable(IUnknown* item) noexcept override;

protected:
    explicit HostIOVariableService(HostProject* project) noexcept : project_(project) {}
    IUnknown* HostQueryInterface(REFIID iid) noexcept;

private:
    // The project's item behind the object, or null (E_INVALIDARG for the caller) when it is
    // none of this project's items.
    HostProjectItem* ItemOf(IUnknown* object) const noexcept;
    // The item behind the object when it is one of this project's I/O variables, else null.
    HostProjectItem* IOVariableOf(IUnknown* object) const noexcept;

    HostProject* project_;
    ULONG createsBeforeFailure_ = 0;
    // S_OK: no fault declared.
    HRESULT createFailure_ = S_OK;
};

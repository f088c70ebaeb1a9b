/*
 * Declares one object that serves as all four of the copy framework's sinks. The framework calls
 * the sink methods, which append to the private vectors, and the host reads the results through
 * the const accessors afterwards. Nothing here empties a vector, so a fresh object is needed
 * wherever records must not mix.
 */
#pragma once

#include "HostObject.h"
#include "host/CopyFramework.h"

#include <string>
#include <vector>

// The copy framework's sinks as the host hands them to one expert and one copier: each records
// what it was told, in order.
class HostCopySinks : public IpcTypeSink,
                      public IpcExpertSink,
                      public IpcDescriptionSink,
                      public IpcCheckSink,
                      public HostObjectBase {
public:
    HOST_OBJECT_UNKNOWN()

    struct Expert {
        GUID kind{};
        GUID second{};
        std::wstring name;
        // The icon argument of RegisterExpert as a number, cut to 32 bits.
        ULONG value = 0;
        std::wstring text;
    };
    struct Description {
        std::wstring label;
        HICON icon = nullptr;
        // All zero when the call named no parent.
        GUID parentId{};
        ULONG flags = 0;
    };

    // The accessors return the live vectors; a later sink call may move their elements, so do not
    // keep references to elements across calls.
    const std::vector<GUID>& Types() const noexcept { return types_; }
    const std::vector<Expert>& Experts() const noexcept { return experts_; }
    const std::vector<Description>& Descriptions() const noexcept { return descriptions_; }
    const std::vector<HostComPtr<IpcConflict>>& Conflicts() const noexcept { return conflicts_; }

    // These three accept the call and record nothing.
    HRESULT STDMETHODCALLTYPE TypeSinkMethod3() noexcept override { return S_OK; }
    HRESULT STDMETHODCALLTYPE TypeSinkMethod4() noexcept override { return S_OK; }
    HRESULT STDMETHODCALLTYPE TypeSinkMethod5() noexcept override { return S_OK; }
    HRESULT STDMETHODCALLTYPE RegisterType(GUID type) noexcept override;
    HRESULT STDMETHODCALLTYPE RegisterExpert(GUID kind, GUID second, LPCWSTR displayName, HICON icon,
                                             LPCWSTR text) noexcept override;
    HRESULT STDMETHODCALLTYPE DescribeRecord(LPCWSTR label, HICON icon, const QXIM* parent, ULONG reserved,
                                       ULONG flags) noexcept override;
    // Keeps the conflict with a reference of its own; E_POINTER for null.
    HRESULT STDMETHODCALLTYPE ReportConflict(IpcConflict* conflict) noexcept override;

protected:
    // Protected, so an object is created through a derived class.
    HostCopySinks() = default;
    IUnknown* HostQueryInterface(REFIID iid) noexcept;

private:
    std::vector<GUID> types_;
    std::vector<Expert> experts_;
    std::vector<Description> descriptions_;
    std::vector<HostComPtr<IpcConflict>> conflicts_;
};

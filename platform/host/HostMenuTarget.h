#pragma once

#include "HostObject.h"
#include "host/ProviderFramework.h"

#include <string>
#include <vector>

// One row an item added to a menu, as the host keeps it. Fields whose bit is not set in mask
// are empty or 0.
struct HostMenuRow {
    ULONG mask = 0;
    CzrCommandId command{};
    std::wstring text;
    // 0 command, 1 separator, 2 submenu.
    ULONG kind = 0;
    bool hasIcon = false;
    CzrCommandId parent{};
    ULONG position = 0;
    std::wstring secondText;
    ULONG group = 0;
    ULONG order = 0;
};

// The host's build target of a menu (IzrMenuTarget): it records the rows in the order they
// come, copying what the descriptor lends it.
class HostMenuTarget : public IzrMenuTarget, public HostObjectBase {
public:
    HOST_OBJECT_UNKNOWN()

    // Throws std::bad_alloc.
    static HostComPtr<HostMenuTarget> Create() { return HostObject<HostMenuTarget>::Create(); }

    const std::vector<HostMenuRow>& Rows() const noexcept { return rows_; }

    // E_POINTER for a null descriptor; E_OUTOFMEMORY, with no row kept, when it cannot be copied.
    HRESULT STDMETHODCALLTYPE AddItem(const CzrMenuItemDescriptor* item) noexcept override;

protected:
    HostMenuTarget() = default;
    IUnknown* HostQueryInterface(REFIID iid) noexcept;

private:
    std::vector<HostMenuRow> rows_;
};

// Whether two command identities are the same command: all 20 bytes equal.
bool HostSameCommand(const CzrCommandId& a, const CzrCommandId& b) noexcept;

#pragma once

#include "framework/CQXComObjectRootEx.h"
#include "framework/CzrRouter.h"
#include "framework/QXComInterfaceMap.h"
#include "host/ProviderFramework.h"

// The command part of an item object. Each request goes to the item's own handler first; what
// the handler leaves to others (S_FALSE) goes to the router's targets in order.
class CzrCommand : public IzrCommand2,
                   public CzrRouter<IzrCommand>,
                   public virtual CQXComObjectRootEx<CQXComMultiThreadModelNoCS> {
public:
    QX_BEGIN_INTERFACE_MAP(CzrCommand, IzrCommand)
    QX_INTERFACE_ENTRY(IzrCommand2)
    QX_END_INTERFACE_MAP()

    // OnExecute's answer unless it is S_FALSE; then the first target's answer other than S_FALSE
    // (S_FALSE when every target, or no target, leaves it).
    HRESULT STDMETHODCALLTYPE Execute(CzrCommandId command) noexcept override;
    // S_FALSE once OnQueryStatus has answered anything but S_FALSE: the handler filled the
    // record, from which the host reads the status. Otherwise S_OK when a target answers S_OK.
    HRESULT STDMETHODCALLTYPE QueryStatus(CommandStatusRecord* status) noexcept override;
    // *state 0, then each target until one answers S_OK; the last answer, S_FALSE without
    // targets. E_POINTER for a null state.
    HRESULT STDMETHODCALLTYPE GetState(CzrCommandId command, ULONG* state) noexcept override;
    // As GetState, with *oldState.
    HRESULT STDMETHODCALLTYPE SetState(CzrCommandId command, ULONG newState,
                                       ULONG* oldState) noexcept override;
    HRESULT STDMETHODCALLTYPE CommandMethod7(DWORD_PTR argument) noexcept override;
    HRESULT STDMETHODCALLTYPE CommandMethod8(DWORD_PTR argument) noexcept override;

    // The item's own handlers; S_FALSE here, leaving the request to the targets.
    virtual HRESULT OnExecute(CzrCommandId command);
    virtual HRESULT OnQueryStatus(CommandStatusRecord* status);
    virtual HRESULT OnCommandMethod7(DWORD_PTR argument);
    virtual HRESULT OnCommandMethod8(DWORD_PTR argument);

protected:
    CzrCommand() = default;
    ~CzrCommand() override = default;
};

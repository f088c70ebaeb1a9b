#pragma once

#include "framework/BoundaryGuard.h"
#include "framework/CzrCommand.h"
#include "framework/CzrProvider.h"
#include "provider/CommandMap.h"
#include "provider/CommandStates.h"

#include <host/ProviderFramework.h>

namespace qx::ecat::configurator::ov {

// The command part of item class T (derived from Base, an item base such as CBaseItem) answered
// from T's command map: commands and statuses that T registers are answered S_OK here, others
// S_FALSE, so that the framework routes them on; states of T's commands live in the object,
// others are the framework's.
//
//   class CMasterItem : public CommandMapItem<CMasterItem, CBaseItem>, ... {
//       static void RegisterCommands();   // fills CommandMap<CMasterItem>::Instance()
//   };
template <class T, class Base>
class CommandMapItem : public Base {
public:
    HRESULT OnExecute(CzrCommandId command) override {
        return CommandMap<T>::Instance().Execute(static_cast<T&>(*this), command) ? S_OK : S_FALSE;
    }

    HRESULT OnQueryStatus(CommandStatusRecord* status) override {
        if (status == nullptr) {
            return S_FALSE;
        }
        return CommandMap<T>::Instance().QueryStatus(static_cast<T&>(*this), status) ? S_OK : S_FALSE;
    }

    HRESULT STDMETHODCALLTYPE GetState(CzrCommandId command, ULONG* state) noexcept override try {
        if (ULONG* const kept = States().Find(command.group); kept != nullptr) {
            if (state == nullptr) {
                return E_POINTER;
            }
            *state = *kept;
            return S_OK;
        }
        return CzrCommand::GetState(command, state);
    }
    QX_CATCH_RETURN()

    // Stores the state and tells the host (IzrProviderHost method 4, whose answer is not
    // looked at).
    HRESULT STDMETHODCALLTYPE SetState(CzrCommandId command, ULONG newState, ULONG* oldState) noexcept override try {
        if (ULONG* const kept = States().Find(command.group); kept != nullptr) {
            if (oldState == nullptr) {
                return E_POINTER;
            }
            *oldState = *kept;
            *kept = newState;
            if (CzrProvider* const owner = this->GetOwner(); owner != nullptr && owner->GetHostSite2() != nullptr) {
                owner->GetHostSite2()->ProviderHostMethod4(this->GetIdentity().id, command, newState);
            }
            return S_OK;
        }
        return CzrCommand::SetState(command, newState, oldState);
    }
    QX_CATCH_RETURN()

protected:
    using Base::Base;

private:
    CommandStates& States() {
        if (!states_.IsBuilt()) {
            states_.Build(CommandMap<T>::Instance().GetExecuteTable());
        }
        return states_;
    }

    CommandStates states_;
};

} // namespace qx::ecat::configurator::ov

/*
 * Routes command requests between an item's own handlers and the targets of its router. Execute
 * and QueryStatus try the own handler first, GetState and SetState go straight to the targets, and
 * the two numbered methods end at their handler. S_FALSE is what passes a request on, so an
 * override that has dealt with one must answer something else.
 */
#include "framework/CzrCommand.h"

#include "framework/BoundaryGuard.h"

HRESULT STDMETHODCALLTYPE CzrCommand::Execute(CzrCommandId command) noexcept try {
    HRESULT result = OnExecute(command);
    if (result != S_FALSE) {
        return result;
    }
    for (const CqxComPtr<IzrCommand>& target : GetTargets()) {
        // A failure also ends the search: with targets answering S_FALSE, E_FAIL and S_OK, the
        // result is E_FAIL and the third is not asked.
        result = target->Execute(command);
        if (result != S_FALSE) {
            break;
        }
    }
    return result;
}
QX_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE CzrCommand::QueryStatus(CommandStatusRecord* status) noexcept try {
    if (OnQueryStatus(status) != S_FALSE) {
        return S_FALSE;
    }
    for (const CqxComPtr<IzrCommand>& target : GetTargets()) {
        // Unlike in Execute, a target's failure does not stop the search; only S_OK does.
        if (target->QueryStatus(status) == S_OK) {
            return S_OK;
        }
    }
    return S_FALSE;
}
QX_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE CzrCommand::GetState(CzrCommandId command, ULONG* state) noexcept {
    if (state == nullptr) {
        return E_POINTER;
    }
    *state = 0;
    HRESULT result = S_FALSE;
    for (const CqxComPtr<IzrCommand>& target : GetTargets()) {
        result = target->GetState(command, state);
        // Only S_OK ends the loop, so a later answer replaces an earlier failure: E_FAIL followed
        // by S_FALSE returns S_FALSE.
        if (result == S_OK) {
            break;
        }
    }
    return result;
}

HRESULT STDMETHODCALLTYPE CzrCommand::SetState(CzrCommandId command, ULONG newState,
                                               ULONG* oldState) noexcept {
    if (oldState == nullptr) {
        return E_POINTER;
    }
    *oldState = 0;
    HRESULT result = S_FALSE;
    for (const CqxComPtr<IzrCommand>& target : GetTargets()) {
        result = target->SetState(command, newState, oldState);
        // Stopping here keeps the new state from reaching the targets after the one that accepted
        // it.
        if (result == S_OK) {
            break;
        }
    }
    return result;
}

HRESULT STDMETHODCALLTYPE CzrCommand::CommandMethod7(DWORD_PTR argument) noexcept try {
    return OnCommandMethod7(argument);
}
QX_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE CzrCommand::CommandMethod8(DWORD_PTR argument) noexcept try {
    return OnCommandMethod8(argument);
}
QX_CATCH_RETURN()

HRESULT CzrCommand::OnExecute(CzrCommandId) {
    return S_FALSE;
}

HRESULT CzrCommand::OnQueryStatus(CommandStatusRecord*) {
    return S_FALSE;
}

HRESULT CzrCommand::OnCommandMethod7(DWORD_PTR) {
    return S_FALSE;
}

HRESULT CzrCommand::OnCommandMethod8(DWORD_PTR) {
    return S_FALSE;
}

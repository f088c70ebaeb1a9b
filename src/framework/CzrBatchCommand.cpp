/*
 * Passes each numbered host call to the virtual operation of the same number and gives its HRESULT
 * back unchanged. A provider overrides the operations and leaves the host methods alone, because
 * these hold the exception boundary: they are noexcept, so whatever an override throws has to be
 * caught here or the process ends.
 */
#include "framework/CzrBatchCommand.h"

#include "framework/BoundaryGuard.h"

HRESULT STDMETHODCALLTYPE CzrBatchCommand::BatchCommandMethod3(GUID group, DWORD_PTR a, DWORD_PTR b) noexcept
    try {
    return OnBatchCommand3(group, a, b);
}
QX_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE CzrBatchCommand::BatchCommandMethod4(DWORD_PTR a, DWORD_PTR b) noexcept try {
    return OnBatchCommand4(a, b);
}
QX_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE CzrBatchCommand::BatchCommandMethod5(DWORD_PTR a, DWORD_PTR b) noexcept try {
    return OnBatchCommand5(a, b);
}
QX_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE CzrBatchCommand::BatchCommandMethod6(DWORD_PTR a, DWORD_PTR b) noexcept try {
    return OnBatchCommand6(a, b);
}
QX_CATCH_RETURN()

HRESULT CzrBatchCommand::OnBatchCommand3(GUID, DWORD_PTR, DWORD_PTR) {
    return S_FALSE;
}

HRESULT CzrBatchCommand::OnBatchCommand4(DWORD_PTR, DWORD_PTR) {
    return S_FALSE;
}

HRESULT CzrBatchCommand::OnBatchCommand5(DWORD_PTR, DWORD_PTR) {
    return S_FALSE;
}

HRESULT CzrBatchCommand::OnBatchCommand6(DWORD_PTR, DWORD_PTR) {
    return S_FALSE;
}

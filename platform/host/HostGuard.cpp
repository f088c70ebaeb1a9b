/*
 * Rethrows the exception being handled to sort it into a result code; the text variant builds its
 * line in a second try, since that can throw too.
 */
#include "HostGuard.h"

#include "HostResultText.h"

#include <new>

HRESULT HostResultFromCaughtException() noexcept {
    try {
        throw;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_FAIL;
    }
}

HRESULT HostResultFromCaughtException(const std::wstring& subject, std::wstring& error) noexcept {
    const HRESULT result = HostResultFromCaughtException();
    try {
        error = subject + L": " + HostResultText(result);
    } catch (...) {
        error.clear();
    }
    return result;
}

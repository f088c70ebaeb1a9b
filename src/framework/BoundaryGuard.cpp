/*
 * Rethrows the exception being handled to sort it by type; with none in flight, the bare throw
 * would end in std::terminate.
 */
#include "framework/BoundaryGuard.h"

#include "qx/kfe/Exception.h"

#include <new>

HRESULT ResultFromCaughtException(HRESULT outOfMemory) noexcept {
    try {
        throw;
    } catch (const qx::kfe::exception::Exception& exception) {
        const HRESULT code = exception.GetErrorCode();
        return FAILED(code) ? code : E_FAIL;
    } catch (const std::bad_alloc&) {
        return outOfMemory;
    } catch (...) {
        return E_FAIL;
    }
}

/*
 * Rethrows the exception being handled to sort it by type into a result code.
 */
#include "provider/ExportGuard.h"

#include "qx/kfe/Exception.h"

#include <new>

HRESULT ResultFromCaughtExportException(HRESULT outOfMemory) noexcept {
    try {
        // With no exception in flight, this throw would end the process through std::terminate.
        throw;
    } catch (const std::bad_alloc&) {
        return outOfMemory;
    } catch (const qx::kfe::exception::InvalidSequence&) {
        return E_INVALIDARG;
    } catch (const qx::kfe::exception::UnableToConvert&) {
        return E_INVALIDARG;
    } catch (...) {
        return E_FAIL;
    }
}

/*
 * Turns the exception in flight into a result code by rethrowing it and sorting it by type.
 */
#include "RpcCallGuard.h"

#include <rpc/EcatRpcClient.h>

#include <windows.h>

#include <new>

namespace qxecatrpc {

int32_t ResultFromCaughtException() noexcept {
    try {
        throw;
    } catch (const std::bad_alloc&) {
        return kQeRpcOutOfMemory;
    } catch (...) {
        return static_cast<int32_t>(E_FAIL);
    }
}

} // namespace qxecatrpc

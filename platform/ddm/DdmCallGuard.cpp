/*
 * Turns the exception being handled into a result code by rethrowing it and catching it again by
 * type.
 */
#include "DdmCallGuard.h"

#include <ddm/DeviceDescriptionManager.h>

#include <windows.h>

#include <new>

namespace qxecatddm {

int32_t ResultFromCaughtException() noexcept {
    try {
        throw;
    } catch (const std::bad_alloc&) {
        return kDDOutOfMemory;
    } catch (...) {
        return static_cast<int32_t>(E_FAIL);
    }
}

} // namespace qxecatddm

/*
 * Exports creating, resizing and disposing of handles as C functions that pass straight on to the
 * one shared HostHandleTable, which does the checking.
 */
#include "HostHandleTable.h"

extern "C" {

HostHandle HOST_RUNTIME_CALL DSNewHClr(size_t size) {
    return ovrt::HostHandleTable::Instance().Create(size);
}

HostError HOST_RUNTIME_CALL DSSetHSzClr(HostHandle handle, size_t size) {
    return ovrt::HostHandleTable::Instance().Resize(handle, size);
}

HostError HOST_RUNTIME_CALL DSDisposeHandle(HostHandle handle) {
    return ovrt::HostHandleTable::Instance().Dispose(handle);
}

} // extern "C"

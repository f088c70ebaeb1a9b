#pragma once

#include "qx/kfe/UniqueResource.h"

#include <windows.h>

namespace paxum::test {

inline void CloseObjectHandle(HANDLE handle) noexcept {
    ::CloseHandle(handle);
}

// A kernel object whose creation answers null on failure (mutex, event, process, thread).
using ObjectHandle = qx::kfe::UniqueResource<HANDLE, &CloseObjectHandle>;

} // namespace paxum::test

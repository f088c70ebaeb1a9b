#pragma once

#include "qx/kfe/UniqueTaskArray.h"

// A task-allocator array of plain records (GUIDs, numbers) and its count, as the host hands
// them out: only the block is freed. For arrays of interface pointers see InterfaceArrayHolder.
template <class T>
using CoTaskMemArrayHolder = qx::kfe::UniqueTaskArray<T>;

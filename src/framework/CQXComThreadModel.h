#pragma once

#include <windows.h>

// The two ways a component object counts its references. Both answer the new count.

// Objects that the host may call from any thread: interlocked counts, no per-object lock.
struct CQXComMultiThreadModelNoCS {
    static LONG Increment(LONG* count) noexcept { return ::InterlockedIncrement(count); }
    static LONG Decrement(LONG* count) noexcept { return ::InterlockedDecrement(count); }
};

// Objects used only from the host call that made them: plain counts.
struct CQXComSingleThreadModel {
    static LONG Increment(LONG* count) noexcept { return ++*count; }
    static LONG Decrement(LONG* count) noexcept { return --*count; }
};

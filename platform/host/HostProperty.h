#pragma once

#include <windows.h>

#include <string>

// One value of a host property bag. A number holds bool, i32, u32 and i64 values alike; the
// type says which getter reads it.
struct HostProperty {
    enum class Type { Bool, Int32, UInt32, Int64, Text };

    Type type = Type::Text;
    LONGLONG number = 0;
    std::wstring text;
    // Saved with the project; otherwise kept only while the host runs.
    bool persist = false;

    // The value as the host shows it: the system's conversion of the value to text.
    // Throws std::bad_alloc.
    std::wstring ToText() const;
};

#pragma once

#include <windows.h>
#include <objidl.h>

// One entry of a clipboard format list: a FORMATETC whose defaults are the ANSI text format,
// no target device, the content aspect, every index and a global memory block.
class CqxFORMATETC : public FORMATETC {
public:
    CqxFORMATETC() noexcept;
    // The format with the defaults for everything else.
    explicit CqxFORMATETC(CLIPFORMAT format) noexcept;
    CqxFORMATETC(const CqxFORMATETC& other) noexcept;
    CqxFORMATETC& operator=(const CqxFORMATETC& other) noexcept;
    virtual ~CqxFORMATETC() = default;

    // All five fields equal; the target device compares by its pointer.
    bool operator==(const CqxFORMATETC& other) const noexcept;
};

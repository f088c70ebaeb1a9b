/*
 * Builds, copies and compares clipboard format entries. The target device pointer is carried over
 * as it is, so a copy shares the device with its source and nothing here frees it.
 */
#include "framework/CqxFORMATETC.h"

CqxFORMATETC::CqxFORMATETC() noexcept : CqxFORMATETC(CF_TEXT) {}

CqxFORMATETC::CqxFORMATETC(CLIPFORMAT format) noexcept
    : FORMATETC{format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL} {}

CqxFORMATETC::CqxFORMATETC(const CqxFORMATETC& other) noexcept : FORMATETC(other) {}

CqxFORMATETC& CqxFORMATETC::operator=(const CqxFORMATETC& other) noexcept {
    static_cast<FORMATETC&>(*this) = other;
    return *this;
}

bool CqxFORMATETC::operator==(const CqxFORMATETC& other) const noexcept {
    return lindex == other.lindex && tymed == other.tymed && dwAspect == other.dwAspect && ptd == other.ptd &&
           cfFormat == other.cfFormat;
}

#pragma once

#include "framework/QXIM.h"

#include <host/ProviderFramework.h>

// The next record of the enumerator into record: S_OK, S_FALSE at the end, or the enumerator's
// failure. A walk that took a failure (a record that could not be copied out) for the end would
// stop half-way and answer success.
inline HRESULT NextQXIM(IEnumQXIM& records, QXIM& record) noexcept {
    ULONG fetched = 0;
    const HRESULT next = records.Next(1, &record, &fetched);
    if (FAILED(next)) {
        return next;
    }
    return next == S_OK && fetched == 1 ? S_OK : S_FALSE;
}

#pragma once

#include "qx/kfe/StringBase.h"
#include "qx/kfe/UniqueTaskArray.h"

#include <windows.h>
#include <oleauto.h>

#include <cstddef>

// The host's identity record of a project item (52 bytes, the host's layout). The host and the
// module name items, item types and item-UI requests with it; records cross the host interfaces
// by pointer and are owned by whoever holds them.
struct QXIM {
    // 52 in every record this module makes.
    ULONG cbSize;
    // Owned. A null and an empty name both mean no name.
    BSTR name;
    // The item id by which the host finds a project item; all zero: none.
    GUID id;
    // Carried with the identity and compared last; 0: none.
    LONG number;
    // The item type; all zero: none.
    GUID type;
    // Owned task-allocator block of furtherTypeCount GUIDs; null when the count is 0.
    GUID* furtherTypes;
    ULONG furtherTypeCount;

    QXIM() noexcept { Init(); }
    // A blank record, then Copy. Throws std::bad_alloc when a part cannot be copied; nothing is
    // left allocated then.
    QXIM(const QXIM& other);
    // Takes over the other record's name and further types; the other record is blank after.
    QXIM(QXIM&& other) noexcept;
    // Copies into a temporary first, so a failure (std::bad_alloc) leaves this record as it was.
    // cbSize is kept.
    QXIM& operator=(const QXIM& other);
    QXIM& operator=(QXIM&& other) noexcept;
    ~QXIM() { Clear(); }

    // For raw memory: cbSize 52, every other field zero. What the record held is not freed.
    void Init() noexcept;
    // Frees the name and the further types, then as Init.
    void Clear() noexcept;

    // Deep copy into an initialised destination; destination.cbSize is not written. An empty
    // source name gives a null destination name. E_OUTOFMEMORY when the name or the further
    // types cannot be allocated: the destination then has a null name, or count 0 and a null
    // array, and every other field copied. A source count without an array copies as count 0.
    static HRESULT Copy(QXIM& destination, const QXIM& source) noexcept;
    // Init on raw memory, then Copy. E_POINTER, doing nothing, for a null destination.
    static HRESULT CopyInit(QXIM* destination, const QXIM& source) noexcept;

    // Three-way order, only the sign meaning anything: type, then id (both in GuidLess order),
    // then the name without regard to case (a null name equals an empty one and orders before
    // any other), then number, signed.
    static int Compare(const QXIM& a, const QXIM& b) noexcept;

    // Replaces out by the record's textual identity: "QXIM::52", then for the name, the id, the
    // number, the type and each further type a separator "~~" followed by the field, which is
    // left out when it is null, zero or all-zero. Always true; throws std::bad_alloc.
    static bool ToText(const QXIM& record, qx::kfe::StringBase<wchar_t>& out);

private:
    // Moves every field but cbSize out of other, which is blank afterwards.
    void TakeFrom(QXIM& other) noexcept;
};

static_assert(sizeof(QXIM) == 52);
static_assert(offsetof(QXIM, cbSize) == 0);
static_assert(offsetof(QXIM, name) == 4);
static_assert(offsetof(QXIM, id) == 8);
static_assert(offsetof(QXIM, number) == 24);
static_assert(offsetof(QXIM, type) == 28);
static_assert(offsetof(QXIM, furtherTypes) == 44);
static_assert(offsetof(QXIM, furtherTypeCount) == 48);

// A task-allocator array of records, each cleared (its name and further types freed) with the
// array.
using UniqueQXIMArray = qx::kfe::UniqueTaskArray<QXIM, &QXIM::Clear>;

// The order of every map keyed by QXIM.
struct QXIMLess {
    bool operator()(const QXIM& a, const QXIM& b) const noexcept { return QXIM::Compare(a, b) < 0; }
};

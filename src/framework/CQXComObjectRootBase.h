#pragma once

#include <windows.h>
#include <unknwn.h>

#include <cstddef>

// One row of a class's interface map. A map is a read-only array of rows that ends with a row
// whose function is null.
//
// - Plain row (function QXComPlainEntry()): iid is the interface; data is the offset of the
//   interface's sub-object from the start of the class the map belongs to.
// - Chain row (iid null, function QXComChainEntry): data points to a QXComChainRecord; the
//   walk goes on through the base class's map.
// - Query-function row: the function decides at run time; it is called with the object, the
//   requested IID, the out pointer and data.
//
// The first row is always a plain row and names the object's IUnknown identity.
//
// Entry functions run inside QueryInterface and must not throw; a failing one leaves *out null.
using QXComEntryFunction = HRESULT (*)(void* object, REFIID iid, void** out, DWORD_PTR data) noexcept;

struct QXComInterfaceMapEntry {
    const IID* iid;
    DWORD_PTR data;
    QXComEntryFunction function;
};

using QXComMapAccessor = const QXComInterfaceMapEntry* (*)();

struct QXComChainRecord {
    DWORD_PTR baseOffset;
    QXComMapAccessor baseMap;
};

static_assert(sizeof(QXComInterfaceMapEntry) == 3 * sizeof(void*));
static_assert(offsetof(QXComInterfaceMapEntry, data) == sizeof(void*));
static_assert(sizeof(QXComChainRecord) == 2 * sizeof(void*));

// The function value that marks a plain row.
inline QXComEntryFunction QXComPlainEntry() noexcept {
    return reinterpret_cast<QXComEntryFunction>(static_cast<DWORD_PTR>(1));
}

// The entry function of chain rows: the base's map, on the base's sub-object.
HRESULT QXComChainEntry(void* object, REFIID iid, void** out, DWORD_PTR chainRecord) noexcept;

// The one field every component object has: its reference count or, in an object that another
// object aggregates, the outer unknown.
class CQXComObjectRootBase {
public:
    // Walks map on object (the start of the class the map belongs to). E_POINTER for a null out;
    // otherwise *out is null unless the answer is S_OK. IUnknown is the first row's interface.
    // A plain row that matches adds a reference and answers S_OK. A query-function row that
    // names the IID ends the walk with whatever failure it gives; a chain row's failure, and
    // S_FALSE from either, go on with the next row. E_NOINTERFACE when nothing answers.
    static HRESULT InternalQueryInterface(void* object, const QXComInterfaceMapEntry* map, REFIID iid,
                                          void** out) noexcept;

protected:
    CQXComObjectRootBase() noexcept : refCount_(0) {}
    explicit CQXComObjectRootBase(IUnknown* outer) noexcept : outerUnknown_(outer) {}
    ~CQXComObjectRootBase() = default;

    CQXComObjectRootBase(const CQXComObjectRootBase&) = delete;
    CQXComObjectRootBase& operator=(const CQXComObjectRootBase&) = delete;

    union {
        LONG refCount_;
        IUnknown* outerUnknown_;
    };
};

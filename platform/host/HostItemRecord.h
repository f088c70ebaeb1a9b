#pragma once

#include "host/HostQXIM.h"

#include <string>

// An identity record that the host owns: blank (cbSize 52, every other field zero) until
// written; it frees its name and further types when it is cleared or destroyed.
class HostItemRecord {
public:
    HostItemRecord() noexcept;
    HostItemRecord(const HostItemRecord&) = delete;
    HostItemRecord& operator=(const HostItemRecord&) = delete;
    ~HostItemRecord() { Clear(); }

    HostQXIM& Record() noexcept { return record_; }
    const HostQXIM& Record() const noexcept { return record_; }
    // The record as the interfaces pass it.
    QXIM* Get() noexcept { return InterfaceRecordOf(&record_); }

    // Frees what the record owns and makes it blank.
    void Clear() noexcept;
    // A deep copy of the source (cbSize stays 52). E_OUTOFMEMORY leaves the record blank. A
    // source count without an array copies as count 0.
    HRESULT CopyFrom(const HostQXIM& source) noexcept;

private:
    HostQXIM record_;
};

// Frees the record's name and further types and makes it blank; the caller's records too.
void HostClearRecord(HostQXIM& record) noexcept;

// Writes an item's identity into the caller's record: the name (the old one freed; an empty
// name gives null), the id, the number and the type; the further types stay as they are.
// E_OUTOFMEMORY, with a null name and the other fields written, when the name cannot be copied.
HRESULT HostWriteIdentity(HostQXIM& record, const std::wstring& name, const GUID& id, LONG number,
                          const GUID& type) noexcept;

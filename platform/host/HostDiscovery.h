#pragma once

#include "HostComPtr.h"
#include "HostCopyObjects.h"
#include "HostItemRecord.h"
#include "HostProjectItem.h"
#include "host/CopyFramework.h"
#include "host/ProviderFramework.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class HostProject;

// One record that a copier listed, with its description.
struct HostDiscoveryRow {
    // The record as the copier handed it out.
    std::shared_ptr<HostItemRecord> record;
    HostRecordDescription description;
    // What DescribeItem answered; the description is empty when it failed.
    HRESULT described = S_OK;
    // The label's first line up to the ")" that closes its "(ID:", "(Address " or "(Slot " part,
    // or the whole first line when it has none; unique within the dialog (" #2", " #3", ...).
    std::wstring key;
    // The label after the key, on one line (line breaks as spaces), without leading blanks.
    std::wstring remark;
    // The label names a device by its identity part; a message (or the folder) does not.
    bool identified = false;

    bool IsFolder() const noexcept { return description.flags == kCopyRecordFolder; }
    bool Copyable() const noexcept { return (description.flags & kCopyRecordNotCopyable) == 0; }
};

// What the host's discovery dialog does for one parent item: it asks the provider's discovery
// expert factory for the experts of the item, has the first expert register its types and
// itself, makes a copier of it over a copy source of the item, lists the copier's records (which
// runs the discovery on the controller), has each described into a recording sink, and, once the
// caller chose, hands the chosen records to the copier's Copy.
//
// The copier lives as long as the dialog: it keeps what it found for the copy.
class HostDiscoveryDialog {
public:
    HostDiscoveryDialog() = default;
    HostDiscoveryDialog(const HostDiscoveryDialog&) = delete;
    HostDiscoveryDialog& operator=(const HostDiscoveryDialog&) = delete;

    // Lists the records under parent. S_OK with the rows (none when the copier listed nothing or
    // no copier was made); S_FALSE when the provider offers no expert for the item; a failure of
    // the factory, of the registration or of the copier's listing, with one line in error.
    // Throws std::bad_alloc.
    HRESULT Open(IzrProvider& provider, HostProjectItem& parent, std::wstring& error);

    const std::vector<HostDiscoveryRow>& Rows() const noexcept { return rows_; }
    const std::vector<GUID>& RegisteredTypes() const noexcept { return registration_->Types(); }
    const std::vector<HostExpertRegistration>& Experts() const noexcept { return registration_->Experts(); }
    bool HasCopier() const noexcept { return static_cast<bool>(copier_); }
    // The row of the key, or null.
    const HostDiscoveryRow* FindRow(std::wstring_view key) const noexcept;
    // The copier's Copy with the rows' records, in the order given; its answer (E_UNEXPECTED
    // without a copier). Throws std::bad_alloc.
    HRESULT Copy(const std::vector<const HostDiscoveryRow*>& chosen);

private:
    void AddRow(const HostQXIM& record, HRESULT described, const HostRecordDescription* description);

    HostComPtr<HostRegistrationRecorder> registration_ = HostRegistrationRecorder::Create();
    HostComPtr<IpcExpert3> expert_;
    HostComPtr<IpcCopier3> copier_;
    std::vector<HostDiscoveryRow> rows_;
};

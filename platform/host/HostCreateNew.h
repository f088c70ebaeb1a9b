#pragma once

#include "HostComPtr.h"
#include "HostDeviceCatalog.h"
#include "HostProjectItem.h"
#include "host/CreateNew.h"
#include "host/ProviderFramework.h"

#include <string>
#include <string_view>
#include <vector>

class HostProject;

// The category the "New" dialog asks the wizards for: the host's "Device" category.
extern const GUID kHostDeviceCategory;
// The wizard type the host offers under a real-time target item: its own target object has no
// new-dialog offers, so the host names the provider's master wizard itself.
extern const GUID kHostTargetWizardType;

// Bits of an entry's second value.
inline constexpr ULONG kHostEntryDisabled = 0x10000000;

// One entry of the "New" dialog, as the wizard that offered it gave it.
struct HostNewRow {
    // The entry names from the wizard's top entry down, each line break a space, joined with
    // "/" and escaped as item paths are. A row that names a device of the catalog under its
    // vendor's and group's rows (HostDeviceCatalog.h) has the device's key instead. Unique
    // within the dialog: a later row with a key already given gets " #2", " #3", ...
    std::wstring key;
    std::wstring name;
    GUID entryId{};
    GUID parentId{};
    // 1: choosing the entry creates an item; 0: a folder.
    ULONG firstValue = 0;
    ULONG secondValue = 0;
    // The entry's icon as the wizard gave it (the host services' or the module's; not freed here).
    HICON icon = nullptr;
    // 0 for a top entry.
    size_t depth = 0;
    // Which of the dialog's wizards offered it.
    size_t wizard = 0;
    // The key is the catalog device's, not the row's names.
    bool deviceKey = false;

    bool Creates() const noexcept { return firstValue != 0; }
    bool Disabled() const noexcept { return (secondValue & kHostEntryDisabled) != 0; }
};

// What the host's "New" dialog does for one parent item: it takes the wizard types that the
// item offers (IovProjectItemNewDialog, then IovProjectItemNewMenu of its item object;
// kHostTargetWizardType for a target item), asks the provider for each wizard (an item-object request of that type whose item id is
// the provider's GUID), tells each wizard the parent (IovProjectCreateNew::ExamineTarget), lists
// the wizards' entries of kHostDeviceCategory in the order of their sort keys (a wizard without
// one counts as 0) and, once the caller chose, runs the chosen entry's wizard.
//
// The wizards live as long as the dialog: a wizard may keep what it listed for the creation.
class HostNewDialog {
public:
    HostNewDialog() = default;
    HostNewDialog(const HostNewDialog&) = delete;
    HostNewDialog& operator=(const HostNewDialog&) = delete;

    // Lists the entries offered under parent. A wizard that the provider does not make, or
    // whose examination or entry query fails, offers nothing; a parent without offers gives no
    // rows. S_OK; a failure of the provider's own information, with one line in error. Throws
    // std::bad_alloc.
    HRESULT Open(HostProject& project, IzrProvider& provider, HostProjectItem& parent, std::wstring& error);
    // As Open, with the wizard types the caller names instead of the parent's offers: for
    // parents whose item object the provider does not (yet) give offers. Throws std::bad_alloc.
    HRESULT OpenWith(HostProject& project, IzrProvider& provider, HostProjectItem& parent,
                     const std::vector<GUID>& wizardTypes, std::wstring& error);
    const std::vector<HostNewRow>& Rows() const noexcept { return rows_; }
    // The row of the key, or null.
    const HostNewRow* FindRow(std::wstring_view key) const noexcept;
    // The wizard's CreateItem with the parent's identity, the row's entry id and a blank record;
    // its answer. created is the item that the record names afterwards; when the record stays
    // blank after S_OK, the first item below the parent that was not there before; else null.
    // Throws std::bad_alloc.
    HRESULT Run(const HostNewRow& row, HostProjectItem*& created);
    // As Run, with an entry id of the caller's for the wizard of that index (E_INVALIDARG for an
    // index the dialog does not have). Throws std::bad_alloc.
    HRESULT RunEntry(size_t wizard, const GUID& entryId, HostProjectItem*& created);
    size_t WizardCount() const noexcept { return wizards_.size(); }

private:
    struct Wizard {
        HostComPtr<IzrCreateNewWizard> wizard;
        ULONG sortKey = 0;
    };
    void AddRows(size_t wizard, const CzrCreateNewEntry* entries, ULONG count);
    // The row of the entry that the row names as its parent, or null.
    const HostNewRow* ParentOf(const HostNewRow& row) const noexcept;
    // Gives the rows that name exactly one device of the catalog the device's key.
    void KeyDeviceRows(const std::vector<HostCatalogDevice>& catalog);

    HostProject* project_ = nullptr;
    HostComPtr<HostProjectItem> parent_;
    std::vector<Wizard> wizards_;
    std::vector<HostNewRow> rows_;
};

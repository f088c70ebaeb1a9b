/*
 * Rebuilds a "new item" dialog without a window: it asks a provider for the wizards that suit a
 * parent item, lists their entries as rows with unique text keys, and runs the entry that is
 * picked. Opening comes first, since it fills the wizards and rows that the lookup and the run
 * rely on, and each opening discards the previous ones. A row refers to its wizard by index, so
 * the order of the wizards is fixed before any row is made. Device rows get their catalog key
 * last, in place of the path key.
 */
#include "HostCreateNew.h"

#include "HostItemPath.h"
#include "HostItemRecord.h"
#include "HostProject.h"
#include "HostProjectItem.h"

#include <host/ItemObject.h>

#include <algorithm>
#include <map>
#include <memory>

// {76EBE674-97A2-4B83-98CB-387D1B9E7C56}
const GUID kHostDeviceCategory = {
    0x76EBE674, 0x97A2, 0x4B83, {0x98, 0xCB, 0x38, 0x7D, 0x1B, 0x9E, 0x7C, 0x56}};
// {95CD58F9-A70C-4B65-98F4-74B4AB057FD0}
const GUID kHostTargetWizardType = {
    0x95CD58F9, 0xA70C, 0x4B65, {0x98, 0xF4, 0x74, 0xB4, 0xAB, 0x05, 0x7F, 0xD0}};

namespace {

// Lets a unique_ptr free a block that came from the COM task allocator, for which delete would be
// wrong.
struct TaskMemoryFree {
    void operator()(void* block) const noexcept { CoTaskMemFree(block); }
};

// The entries that a wizard handed out, freed with their names.
struct HandedEntries {
    HandedEntries() = default;
    HandedEntries(const HandedEntries&) = delete;
    HandedEntries& operator=(const HandedEntries&) = delete;
    // Frees whatever the wizard wrote, also when GetEntries does not answer S_OK or adding the
    // rows throws. The names are BSTRs and go first, as the block holds the pointers to them.
    ~HandedEntries() {
        for (ULONG i = 0; entries != nullptr && i < count; ++i) {
            SysFreeString(entries[i].name);
        }
        CoTaskMemFree(entries);
    }

    CzrCreateNewEntry* entries = nullptr;
    ULONG count = 0;
};

// Appends the types of a task-allocator list that are not listed yet, and frees the list.
void AppendOffers(GUID* types, ULONG count, std::vector<GUID>& offered) {
    // Taken over before anything can throw, so the list is freed even if push_back runs out of
    // memory.
    const std::unique_ptr<GUID[], TaskMemoryFree> held(types);
    for (ULONG i = 0; types != nullptr && i < count; ++i) {
        // A type that both the dialog and the menu offer keeps its first place: A, B followed by
        // B, C gives A, B, C.
        if (std::none_of(offered.begin(), offered.end(),
                         [&](const GUID& listed) { return IsEqualGUID(listed, types[i]); })) {
            offered.push_back(types[i]);
        }
    }
}

// The wizard types that the parent offers, those of its "new" dialog first, then those of its
// "new" menu. Throws std::bad_alloc.
std::vector<GUID> OfferedWizardTypes(const HostProject& project, const HostProjectItem& parent) {
    // A target parent is not asked at all; its offer is fixed to this one wizard.
    if (project.IsTargetType(parent.Type())) {
        return {kHostTargetWizardType};
    }
    std::vector<GUID> offered;
    GUID* types = nullptr;
    ULONG count = 0;
    HostComPtr<IovProjectItemNewDialog> dialog;
    if (SUCCEEDED(dialog.QueryFrom(parent.ItemObject())) &&
        dialog->GetNewDialogTypes(&types, &count) == S_OK) {
        AppendOffers(types, count, offered);
    }
    // The first list has been freed by now, so the old pointer must not survive into the menu's
    // call.
    types = nullptr;
    count = 0;
    HostComPtr<IovProjectItemNewMenu> menu;
    if (SUCCEEDED(menu.QueryFrom(parent.ItemObject())) && menu->GetNewMenuTypes(&types, &count) == S_OK) {
        AppendOffers(types, count, offered);
    }
    return offered;
}

// The provider's wizard of the type, examined for the parent; empty when there is none or it
// refuses the parent.
HostComPtr<IzrCreateNewWizard> MakeWizard(IzrProvider& provider, const GUID& providerId, const GUID& type,
                                          HostProjectItem& parent, ULONG& sortKey) {
    // The request names the wizard type in the type field and the provider itself in the id field.
    HostItemRecord request;
    request.Record().type = type;
    request.Record().id = providerId;
    HostComPtr<IUnknown> object;
    HostComPtr<IzrCreateNewWizard> wizard;
    if (provider.RequestItemUI(request.Get(), nullptr, object.Receive()) != S_OK ||
        FAILED(wizard.QueryFrom(object.Get()))) {
        return {};
    }
    HostComPtr<IovProjectCreateNew> createNew;
    // This interface is optional. A wizard without it is kept unexamined and with the sort key
    // that the caller set, which is 0.
    if (SUCCEEDED(createNew.QueryFrom(object.Get()))) {
        if (FAILED(createNew->ExamineTarget(static_cast<IovProjectItem*>(&parent)))) {
            return {};
        }
        if (createNew->GetSortKey(&sortKey) != S_OK) {
            sortKey = 0;
        }
    }
    return wizard;
}

// The items below the item, depth first. Throws std::bad_alloc.
void CollectSubtree(HostProjectItem& item, std::vector<HostProjectItem*>& items) {
    for (const HostComPtr<HostProjectItem>& child : item.Children()) {
        items.push_back(child.Get());
        CollectSubtree(*child.Get(), items);
    }
}

// A name as a key writes it: on one line, each line break a space.
std::wstring KeyName(std::wstring name) {
    // Characters are replaced one for one, so a carriage return and line feed pair becomes two
    // spaces.
    std::replace_if(
        name.begin(), name.end(), [](wchar_t c) { return c == L'\n' || c == L'\r'; }, L' ');
    return name;
}

} // namespace

HRESULT HostNewDialog::Open(HostProject& project, IzrProvider& provider, HostProjectItem& parent,
                            std::wstring& error) {
    return OpenWith(project, provider, parent, OfferedWizardTypes(project, parent), error);
}

HRESULT HostNewDialog::OpenWith(HostProject& project, IzrProvider& provider, HostProjectItem& parent,
                                const std::vector<GUID>& wizardTypes, std::wstring& error) {
    project_ = &project;
    parent_ = &parent;
    // Cleared before the provider is asked, so that a failed opening leaves no rows of an earlier
    // one, and RunEntry then refuses every index.
    wizards_.clear();
    rows_.clear();
    ProviderInfoRecord info{};
    const HRESULT described = provider.GetProviderInfo(&info);
    if (FAILED(described)) {
        error = L"the provider does not describe itself";
        return described;
    }
    // A type for which no wizard can be had, or whose wizard refuses the parent, is dropped
    // without failing the opening.
    for (const GUID& type : wizardTypes) {
        ULONG sortKey = 0;
        HostComPtr<IzrCreateNewWizard> wizard = MakeWizard(provider, info.providerId, type, parent, sortKey);
        if (wizard) {
            wizards_.push_back(Wizard{std::move(wizard), sortKey});
        }
    }
    // Ascending by sort key; the stable sort keeps the offered order among equals, so keys 5, 0, 5
    // come out as 0, first 5, second 5. This must precede the loop below, which stores positions
    // in this vector in the rows.
    std::stable_sort(wizards_.begin(), wizards_.end(),
                     [](const Wizard& a, const Wizard& b) { return a.sortKey < b.sortKey; });
    for (size_t index = 0; index < wizards_.size(); ++index) {
        HandedEntries handed;
        if (wizards_[index].wizard->GetEntries(kHostDeviceCategory, &handed.count, &handed.entries) == S_OK) {
            AddRows(index, handed.entries, handed.count);
        }
    }
    // Needs the complete rows, because it looks up their parents and tests new keys against all
    // the others.
    KeyDeviceRows(ReadDeviceCatalog());
    return S_OK;
}

void HostNewDialog::AddRows(size_t wizard, const CzrCreateNewEntry* entries, ULONG count) {
    // Rows of one wizard by entry id, to find each row's parent among those listed before it.
    struct Placed {
        std::wstring key;
        size_t depth;
    };
    // Orders GUIDs by their raw bytes; the map needs a consistent order, not a meaningful one.
    auto less = [](const GUID& a, const GUID& b) { return memcmp(&a, &b, sizeof(GUID)) < 0; };
    std::map<GUID, Placed, decltype(less)> placed(less);
    for (ULONG i = 0; entries != nullptr && i < count; ++i) {
        const CzrCreateNewEntry& entry = entries[i];
        HostNewRow row;
        row.name = entry.name != nullptr ? entry.name : L"";
        row.entryId = entry.entryId;
        row.parentId = entry.parentId;
        row.firstValue = entry.firstValue;
        row.secondValue = entry.secondValue;
        row.icon = entry.icon;
        row.wizard = wizard;
        // The name is escaped before it is joined, so that the slashes added below stand for
        // levels of the path.
        row.key = EscapePathName(KeyName(row.name));
        // The parent must have been listed earlier by the same wizard; otherwise, or with a null
        // parent id, the row stays at the top level.
        if (const auto parent = placed.find(entry.parentId);
            parent != placed.end() && !IsEqualGUID(entry.parentId, GUID_NULL)) {
            row.key = parent->second.key + L"/" + row.key;
            row.depth = parent->second.depth + 1;
        }
        const std::wstring plain = row.key;
        // Keys are made unique across the rows of all wizards, not just this one. Three top rows
        // named Disk get the keys "Disk", "Disk #2" and "Disk #3".
        for (int repeat = 2; FindRow(row.key) != nullptr; ++repeat) {
            row.key = plain + L" #" + std::to_wstring(repeat);
        }
        // Stores the final key, suffix included, so children of "Disk #2" are keyed below that
        // row. When an entry id repeats, later children attach to the latest row that has it.
        placed.insert_or_assign(row.entryId, Placed{row.key, row.depth});
        rows_.push_back(std::move(row));
    }
}

const HostNewRow* HostNewDialog::ParentOf(const HostNewRow& row) const noexcept {
    if (IsEqualGUID(row.parentId, GUID_NULL)) {
        return nullptr;
    }
    const auto found = std::find_if(rows_.begin(), rows_.end(), [&row](const HostNewRow& candidate) {
        // Entry ids are compared within one wizard, since another wizard may use the same id for a
        // different entry.
        return candidate.wizard == row.wizard && IsEqualGUID(candidate.entryId, row.parentId);
    });
    return found != rows_.end() ? &*found : nullptr;
}

void HostNewDialog::KeyDeviceRows(const std::vector<HostCatalogDevice>& catalog) {
    for (HostNewRow& row : rows_) {
        const HostNewRow* const group = ParentOf(row);
        const HostNewRow* const vendor = group != nullptr ? ParentOf(*group) : nullptr;
        // A device row needs two levels above it, group and vendor. Rows higher up, and rows for
        // which Creates() is false, keep their path key.
        if (vendor == nullptr || !row.Creates()) {
            continue;
        }
        const HostCatalogDevice* named = nullptr;
        size_t matches = 0;
        for (const HostCatalogDevice& device : catalog) {
            if (device.vendorName == vendor->name && device.groupName == group->name &&
                device.label == row.name) {
                named = &device;
                ++matches;
            }
        }
        // Vendor, group and label must point to exactly one catalog device. With no match or with
        // two, the key would name the wrong device or none, so the path key stays.
        if (matches != 1) {
            continue;
        }
        std::wstring key = DeviceKeyText(*named);
        // Keeps keys unique: if two rows lead to the same device, the first takes the device key
        // and the second keeps its path.
        if (FindRow(key) == nullptr) {
            row.key = std::move(key);
            row.deviceKey = true;
        }
    }
}

// The returned pointer leads into the row vector and is valid until the next opening.
const HostNewRow* HostNewDialog::FindRow(std::wstring_view key) const noexcept {
    const auto found =
        std::find_if(rows_.begin(), rows_.end(), [key](const HostNewRow& row) { return row.key == key; });
    return found != rows_.end() ? &*found : nullptr;
}

HRESULT HostNewDialog::Run(const HostNewRow& row, HostProjectItem*& created) {
    return RunEntry(row.wizard, row.entryId, created);
}

HRESULT HostNewDialog::RunEntry(size_t wizard, const GUID& entryId, HostProjectItem*& created) {
    created = nullptr;
    // Also catches a call before any opening, when there are no wizards and no parent. The entry
    // id is not checked against the rows; the wizard gets it as it is.
    if (wizard >= wizards_.size() || !parent_) {
        return E_INVALIDARG;
    }
    HostItemRecord parentRecord;
    const HRESULT filled = parent_->FillRecord(parentRecord.Get());
    if (FAILED(filled)) {
        return filled;
    }
    // By id, not by address: an item that the run removes may leave its address to a new one.
    std::vector<HostProjectItem*> below;
    CollectSubtree(*parent_.Get(), below);
    std::vector<GUID> before;
    for (const HostProjectItem* item : below) {
        before.push_back(item->Id());
    }
    HostItemRecord record;
    const HRESULT result = wizards_[wizard].wizard->CreateItem(parentRecord.Get(), &entryId, 0, record.Get());
    // An id in the record is looked up whatever the result was, so created can be set even though
    // the call returns a failure.
    if (!IsEqualGUID(record.Record().id, GUID_NULL)) {
        created = project_->FindItemById(record.Record().id);
    } else if (result == S_OK) {
        // Some wizards leave the record blank (the host's own service made the item): the first
        // item below the parent that was not there before is the new one.
        below.clear();
        CollectSubtree(*parent_.Get(), below);
        const auto isNew = [&before](const HostProjectItem* item) {
            return std::none_of(before.begin(), before.end(),
                                [item](const GUID& id) { return IsEqualGUID(id, item->Id()); });
        };
        // Depth-first order puts a new item ahead of its own children, so if the wizard made B
        // with C below it, B is found. If nothing new is there, created stays null although the
        // result is S_OK.
        const auto found = std::find_if(below.begin(), below.end(), isNew);
        created = found != below.end() ? *found : nullptr;
    }
    return result;
}

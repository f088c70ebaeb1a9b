/*
 * Runs a provider's discovery below one project item and turns what it finds into keyed rows that
 * can be copied. Open goes from factory to expert to copier, then walks the copier's enumerator
 * and passes each record with its description to AddRow, which splits the label and uses FindRow
 * to keep keys distinct. Copy needs the copier that Open left behind and rows from that same Open.
 * A new Open first drops rows, copier and expert, so row pointers taken earlier no longer hold.
 */
#include "HostDiscovery.h"

#include "HostResultText.h"
#include "host/ProjectProvider.h"

#include <algorithm>

namespace {

// Where a label's key ends: after the ")" that closes the last of its identity parts; npos when
// it has none.
size_t KeyEnd(const std::wstring& line) {
    // The part that starts furthest right wins, whatever its marker. In "Box (ID:7) (Slot 2) new"
    // the markers start at 3 and 10, so the search for ")" begins at 10, finds 18 and the result
    // is 19, just before " new".
    size_t open = std::wstring::npos;
    for (const wchar_t* marker : {L" (ID:", L" (Address ", L" (Slot "}) {
        const size_t found = line.rfind(marker);
        if (found != std::wstring::npos && (open == std::wstring::npos || found > open)) {
            open = found;
        }
    }
    if (open == std::wstring::npos) {
        return std::wstring::npos;
    }
    const size_t close = line.find(L')', open);
    // A part left unclosed runs to the end of the line, so the whole line becomes the key.
    return close == std::wstring::npos ? line.size() : close + 1;
}

std::wstring OneLine(std::wstring text) {
    std::replace_if(
        text.begin(), text.end(), [](wchar_t c) { return c == L'\n' || c == L'\r'; }, L' ');
    const size_t first = text.find_first_not_of(L' ');
    const size_t last = text.find_last_not_of(L' ');
    return first == std::wstring::npos ? std::wstring() : text.substr(first, last - first + 1);
}

} // namespace

HRESULT HostDiscoveryDialog::Open(IzrProvider& provider, HostProjectItem& parent, std::wstring& error) {
    rows_.clear();
    copier_.Reset();
    expert_.Reset();
    registration_ = HostRegistrationRecorder::Create();
    HostComPtr<IovDiscoveryExpertFactory> factory;
    HRESULT result = factory.QueryFrom(&provider);
    if (FAILED(result)) {
        error = L"the provider offers no discovery";
        return result;
    }
    HostHandedExperts handed;
    result = factory->CreateDiscoveryExperts(static_cast<IovProjectItem*>(&parent), &handed.count, &handed.ids,
                                             &handed.experts);
    if (FAILED(result)) {
        error = L"the provider's discovery experts cannot be had: " + HostResultText(result);
        return result;
    }
    // Having no usable expert is an answer, not a failure, so error stays untouched.
    if (handed.count == 0 || handed.experts == nullptr || FAILED(expert_.QueryFrom(handed.experts[0]))) {
        return S_FALSE;
    }
    result = expert_->RegisterTypes(registration_.Get(), 0, registration_.Get());
    if (FAILED(result)) {
        error = L"the discovery expert does not register: " + HostResultText(result);
        return result;
    }
    HostComPtr<HostCopySource> source = HostCopySource::Create(&parent);
    // The framework always hands the expert a place for its reserved value.
    void* reserved = nullptr;
    result = expert_->CreateCopier(static_cast<IpcCopySource*>(source.Get()), 0, copier_.Receive(), &reserved);
    if (FAILED(result)) {
        error = L"the discovery expert makes no copier: " + HostResultText(result);
        return result;
    }
    if (!copier_) {
        return S_OK;
    }
    HostComPtr<IEnumQXIM> records;
    result = copier_->EnumItems(records.Receive());
    if (FAILED(result)) {
        error = L"the discovery cannot list what the controller holds: " + HostResultText(result);
        return result;
    }
    while (records) {
        HostItemRecord record;
        ULONG fetched = 0;
        const HRESULT next = records->Next(1, record.Get(), &fetched);
        // Rows gathered so far are dropped, so a failed listing never shows as a partial one.
        if (FAILED(next)) {
            rows_.clear();
            error = L"the discovery's list of records cannot be walked: " + HostResultText(next);
            return next;
        }
        if (next != S_OK || fetched != 1) {
            break;
        }
        HostComPtr<HostDescriptionRecorder> sink = HostDescriptionRecorder::Create();
        // A failed DescribeItem does not end the walk: the record still gets a row, which carries
        // the result. heard refers into sink, so sink must live until AddRow has copied the
        // description.
        const HRESULT described = copier_->DescribeItem(record.Get(), sink.Get());
        const auto& heard = sink->Descriptions();
        AddRow(record.Record(), described, heard.empty() ? nullptr : &heard.front());
    }
    return S_OK;
}

void HostDiscoveryDialog::AddRow(const HostQXIM& record, HRESULT described, const HostRecordDescription* description) {
    HostDiscoveryRow row;
    // The record in Open ends with each pass of its loop, so the row needs its own; copies of the
    // row share it.
    row.record = std::make_shared<HostItemRecord>();
    if (FAILED(row.record->CopyFrom(record))) {
        throw std::bad_alloc();
    }
    row.described = described;
    if (description != nullptr) {
        row.description = *description;
    }
    const std::wstring& label = row.description.label;
    const std::wstring firstLine = label.substr(0, label.find_first_of(L"\r\n"));
    const size_t identityEnd = KeyEnd(firstLine);
    row.identified = identityEnd != std::wstring::npos;
    const size_t keyEnd = row.identified ? identityEnd : firstLine.size();
    const std::wstring plain = OneLine(firstLine.substr(0, keyEnd));
    // "Box (ID:7) new\nstate" gives the key "Box (ID:7)" and the remark "new state". Without an
    // identity part the remark starts at the first line break.
    row.remark = OneLine(label.substr(keyEnd));
    row.key = plain;
    // The row is not in rows_ yet, so it cannot match itself. A third "Box" finds "Box" and "Box
    // #2" taken and becomes "Box #3".
    for (int repeat = 2; FindRow(row.key) != nullptr; ++repeat) {
        row.key = plain + L" #" + std::to_wstring(repeat);
    }
    rows_.push_back(std::move(row));
}

const HostDiscoveryRow* HostDiscoveryDialog::FindRow(std::wstring_view key) const noexcept {
    const auto found =
        std::find_if(rows_.begin(), rows_.end(), [key](const HostDiscoveryRow& row) { return row.key == key; });
    return found != rows_.end() ? &*found : nullptr;
}

HRESULT HostDiscoveryDialog::Copy(const std::vector<const HostDiscoveryRow*>& chosen) {
    if (!copier_) {
        return E_UNEXPECTED;
    }
    // These pointers are borrowed: chosen must hold no null, and its rows must outlive the call.
    std::vector<const HostQXIM*> records;
    records.reserve(chosen.size());
    for (const HostDiscoveryRow* row : chosen) {
        records.push_back(&row->record->Record());
    }
    HostComPtr<HostEnumRecords> enumerator = HostEnumRecords::Create(records);
    return copier_->CopyItems(enumerator.Get(), nullptr, 0, 0, 0);
}

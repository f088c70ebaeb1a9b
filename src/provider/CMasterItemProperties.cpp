// The master's settings between its logic item and the host item's properties.

#include "provider/CMasterItem.h"

#include "framework/BoundaryGuard.h"
#include "model/CMasterLogicItem.h"
#include "model/LiveLogicItems.h"
#include "provider/PropertyHelpers.h"

namespace qx::ecat::configurator::ov {
namespace {

// For a value with meaning only in this process: the logic item's pointer must not come back from
// a saved project.
constexpr ULONG kRuntimeOnly = 0;
constexpr ULONG kPersist = 1;

} // namespace

// There is no roll-back. If writing the user shift fails, for example, the link, adapter index and
// name are already new, while the percentage, comments and LRW flag keep their former values in
// the bag.
HRESULT CMasterItem::SaveLogicToProperties(IUnknown* hostItem, logic::CMasterLogicItem* master) noexcept try {
    if (hostItem == nullptr || master == nullptr) {
        return E_POINTER;
    }
    CqxComPtr<IovProjectPropertyBag> bag;
    const HRESULT result = GetItemPropertyBag(hostItem, bag.Receive());
    if (FAILED(result)) {
        return result;
    }
    IovProjectPropertyBag& out = *bag.Get();
    // In the order the host item keeps them; the first failure ends the write.
    HRESULT written = out.SetInt32(L"_logicItemPtr", logic::ToLogicItemPtr(master), kRuntimeOnly);
    if (SUCCEEDED(written)) {
        written = out.SetUInt32(L"ECAT.Adapter.Index", master->GetAdapterIndex(), kPersist);
    }
    if (SUCCEEDED(written)) {
        written = out.SetText(L"ECAT.Name", master->GetName().c_str(), kPersist);
    }
    if (SUCCEEDED(written)) {
        written = out.SetInt32(L"ECAT.Master.UserShift", master->GetUserShift(), kPersist);
    }
    if (SUCCEEDED(written)) {
        written = out.SetUInt32(L"ECAT.Master.CyclicPercentage", master->GetCyclicPercentage(), kPersist);
    }
    if (SUCCEEDED(written)) {
        written = out.SetText(L"ECAT.Master.Comments", master->GetComments().c_str(), kPersist);
    }
    if (SUCCEEDED(written)) {
        written = out.SetBool(L"ECAT.Master.LRWEnabled", master->IsLRWEnabled() ? TRUE : FALSE, kPersist);
    }
    if (FAILED(written)) {
        return written;
    }
    // Success codes other than S_OK are folded into S_OK.
    return S_OK;
}
// Closes the function's try block; an exception that left this noexcept function would end the
// process.
QX_CATCH_RETURN()

HRESULT CMasterItem::LoadLogicFromProperties(IUnknown* hostItem, logic::CMasterLogicItem* master) noexcept
    try {
    if (hostItem == nullptr || master == nullptr) {
        return E_POINTER;
    }
    CqxComPtr<IovProjectPropertyBag> bag;
    const HRESULT result = GetItemPropertyBag(hostItem, bag.Receive());
    if (FAILED(result)) {
        return result;
    }
    // The test is for exactly S_OK, here and for the keys below. With any other result the master
    // keeps its current value instead of taking the local's starting 0, whereas a stored 0 is
    // applied like any other number.
    if (ULONG adapter = 0; bag->GetUInt32(L"ECAT.Adapter.Index", &adapter) == S_OK) {
        master->SetAdapterIndex(adapter);
    }
    if (LONG shift = 0; bag->GetInt32(L"ECAT.Master.UserShift", &shift) == S_OK) {
        master->SetUserShift(shift);
    }
    if (ULONG percentage = 0; bag->GetUInt32(L"ECAT.Master.CyclicPercentage", &percentage) == S_OK) {
        master->SetCyclicPercentage(percentage);
    }
    // "ECAT.Name" is written on save but not read here; ShowProperties takes the name over through
    // SyncNameFromProperties before it calls this method.
    if (qx::kfe::StringBase<wchar_t> comments;
        GetPropertyString(bag.Get(), L"ECAT.Master.Comments", comments) == S_OK) {
        master->SetComments(comments);
    }
    if (BOOL lrw = FALSE; bag->GetBool(L"ECAT.Master.LRWEnabled", &lrw) == S_OK) {
        // BOOL is an integer type, so any nonzero value counts as true.
        master->SetLRWEnabled(lrw != FALSE);
    }
    // Also the answer when no key could be read; only an unreachable bag or a null argument is
    // reported.
    return S_OK;
}
QX_CATCH_RETURN()

} // namespace qx::ecat::configurator::ov

/*
 * Supplies what a device class gets when it overrides nothing. Stack id, session, connection state
 * and scan period climb the parent chain by one virtual call per level, until an override answers
 * or the device parents run out. Look-ups on the target are refused, and the composed texts are
 * built from the item's own virtual answers.
 */
#include "model/CDeviceLogicItem.h"

#include "model/LogicResult.h"

namespace qx::ecat::configurator::logic {

using qx::kfe::StringBase;

StringBase<wchar_t> CDeviceLogicItem::GetChecksumText() {
    return StringBase<wchar_t>();
}

bool CDeviceLogicItem::Diff(CDeviceLogicItem&, DiffRows&) {
    return true;
}

StringBase<wchar_t> CDeviceLogicItem::GetStackID() const {
    const CDeviceLogicItem* const parent = GetDeviceParent();
    return parent != nullptr ? parent->GetStackID() : StringBase<wchar_t>();
}

StringBase<wchar_t> CDeviceLogicItem::GetIdentityBlob() const {
    StringBase<wchar_t> blob = GetStackID();
    // The bar is added even when the stack id is empty: stack id "S" and path "T\M" give "S|T\M",
    // no stack id gives "|T\M".
    blob += L"|";
    blob.Append(GetPath());
    return blob;
}

std::uint32_t CDeviceLogicItem::GetSession() const {
    const CDeviceLogicItem* const parent = GetDeviceParent();
    return parent != nullptr ? parent->GetSession() : 0;
}

bool CDeviceLogicItem::IsConnected() {
    CDeviceLogicItem* const parent = GetDeviceParent();
    return parent != nullptr && parent->IsConnected();
}

std::int32_t CDeviceLogicItem::ExistsOnTarget(bool&) {
    return LogicNotAvailable;
}

std::int32_t CDeviceLogicItem::FindOnTarget(std::uint32_t&) {
    return LogicNotAvailable;
}

std::int32_t CDeviceLogicItem::SearchOnTargetByName(std::uint32_t&) {
    return LogicNotAvailable;
}

StringBase<wchar_t> CDeviceLogicItem::GetIdentityLabel() const {
    return StringBase<wchar_t>();
}

StringBase<wchar_t> CDeviceLogicItem::GetKeyText() const {
    return GetName();
}

std::uint32_t CDeviceLogicItem::GetScanPeriod() const {
    const CDeviceLogicItem* const parent = GetDeviceParent();
    return parent != nullptr ? parent->GetScanPeriod() : 0;
}

// A class with further fields that should count in the checksum has to override this and fold them
// itself.
std::int32_t CDeviceLogicItem::AddToChecksum(ChecksumState& state) {
    return AddTextToChecksum(GetName(), state);
}

void CDeviceLogicItem::SetUniqueNameAndRegisterKeys(const wchar_t* defaultName) {
    StringBase<wchar_t> name = GetName();
    if (name.IsEmpty()) {
        name = defaultName;
    }
    // A name refused as empty or for a forbidden character stays as it was given.
    SetNameUnique(name);
    if (GetStatus() == LogicOk) {
        // Before the parent takes this item: once it owns the item, nothing may throw out of
        // the construction, or the item would be deleted twice.
        RegisterPropertyKeys();
    }
}

// The name "Drive" with the label "ID:1" gives "Drive (ID:1)"; with the base's empty label the
// brackets stay, as "Drive ()".
StringBase<wchar_t> CDeviceLogicItem::GetDisplayName() const {
    StringBase<wchar_t> text = GetName();
    text += L" (";
    text.Append(GetIdentityLabel());
    text += L")";
    return text;
}

CDeviceLogicItem* CDeviceLogicItem::GetDeviceParent() const noexcept {
    // The cast answers null both for a missing parent and for a parent of another kind, so callers
    // need one test only.
    return dynamic_cast<CDeviceLogicItem*>(GetParent());
}

} // namespace qx::ecat::configurator::logic

// The slave's checksum and the identity blob that it folds in.
#include "model/CSlaveLogicItem.h"

#include "model/CPDOCollectionLogicItem.h"
#include "model/CSDOCollectionLogicItem.h"
#include "model/LogicResult.h"
#include "model/PropertyText.h"
#include "qx/kfe/NumberConversion.h"

namespace qx::ecat::configurator::logic {

using qx::kfe::StringBase;

namespace {

// Turns a slave's settings, identity, PDO and SDO collections and name into one checksum, given as
// a number or as text. The scalar fields are first joined into a single string, which is folded
// into a running state; the collections and the name then follow on the same state. A recursive
// checksum of a chassis also folds in the finished checksums of its children. The identity blob is
// part of the field string and carries a PDO checksum computed on a state of its own.
void AppendUnsigned(StringBase<wchar_t>& text, std::uint32_t value) {
    text.Append(qx::kfe::UInt32ToString(value));
}

void AppendSigned(StringBase<wchar_t>& text, std::int32_t value) {
    text.Append(qx::kfe::Int32ToString(value));
}

void AppendFlag(StringBase<wchar_t>& text, bool value) {
    text += value ? L"1" : L"0";
}

} // namespace

// The values are joined without separators, so pdiWatchdogTime 100 followed by smWatchdogTime 50
// begins the text with "10050". The order is part of the result: moving, adding or dropping a
// field changes the checksum of an otherwise unchanged slave.
StringBase<wchar_t> CSlaveLogicItem::ChecksumFieldsText() const {
    const SlaveSettings& s = settings_;
    StringBase<wchar_t> text;
    AppendUnsigned(text, s.pdiWatchdogTime);
    AppendUnsigned(text, s.smWatchdogTime);
    AppendUnsigned(text, s.sync0Cycle);
    AppendUnsigned(text, s.sync0Shift);
    AppendUnsigned(text, s.sync1Cycle);
    AppendUnsigned(text, s.sync1Shift);
    AppendFlag(text, s.watchdogTimeoutByScan);
    AppendFlag(text, s.pdiWatchdogEnabled);
    AppendFlag(text, s.smWatchdogEnabled);
    AppendFlag(text, s.dcEnabled);
    AppendFlag(text, s.sync0Enabled);
    AppendFlag(text, s.sync1Enabled);
    AppendSigned(text, s.inputCorrection);
    AppendSigned(text, s.outputCorrection);
    AppendUnsigned(text, s.mailboxPollPeriod);
    AppendUnsigned(text, identity_.positionAddress);
    text.Append(GetIdentityBlob());
    AppendUnsigned(text, s.nodeAddress);
    AppendUnsigned(text, s.inputSyncMode);
    AppendUnsigned(text, s.outputSyncMode);
    AppendUnsigned(text, identity_.vendorId);
    AppendUnsigned(text, identity_.productCode);
    AppendUnsigned(text, identity_.revisionNumber);
    text.Append(GetProfileTypeName());
    text.Append(physicsType_);
    AppendFlag(text, s.inputSyncEnabled);
    AppendFlag(text, s.outputSyncEnabled);
    AppendUnsigned(text, s.physicalRWOffset);
    AppendUnsigned(text, s.watchdogDivider);
    AppendUnsigned(text, s.pdiWatchdogTimeoutByInc);
    AppendUnsigned(text, s.smWatchdogTimeoutByInc);
    return text;
}

// Stops at the first result other than LogicOk. The state may then already contain earlier parts,
// so a caller has to discard it.
std::int32_t CSlaveLogicItem::AddToChecksum(ChecksumState& state) {
    std::int32_t result = AddTextToChecksum(ChecksumFieldsText(), state);
    if (result != LogicOk) {
        return result;
    }
    // The casts give both collections one common type for the list; a slave may lack either one.
    for (CCommonLogicItem* const collection : {static_cast<CCommonLogicItem*>(GetPDOCollection()),
                                              static_cast<CCommonLogicItem*>(GetSDOCollection())}) {
        if (collection != nullptr) {
            result = collection->AddToChecksum(state);
            if (result != LogicOk) {
                return result;
            }
        }
    }
    return AddTextToChecksum(GetName(), state);
}

// Returns 0 when folding fails, so 0 does not identify a configuration.
std::uint32_t CSlaveLogicItem::GetChecksum(bool recursive) {
    ChecksumState state = 0;
    if (AddToChecksum(state) < 0) {
        return 0;
    }
    // Only a chassis is deployed with its modules; the modules of other slaves fold the slave
    // into their own checksums instead.
    if (recursive && IsChassis()) {
        // Sorting first ties the folding order to the sort keys instead of the order in which
        // children were added.
        SortChildrenBySortKey();
        for (const auto& child : GetChildren()) {
            if (child != nullptr &&
                AddTextToChecksum(UInt32PropertyText(child->GetChecksum(recursive)), state) < 0) {
                return 0;
            }
        }
    }
    return state;
}

StringBase<wchar_t> CSlaveLogicItem::GetChecksumText() {
    return qx::kfe::UInt32ToString(GetChecksum(true));
}

// Vendor 2 and product 1234 add "|2-1234" to the base class's blob. The PDO part follows after
// another bar, and is left out if there is no collection or its fold fails.
StringBase<wchar_t> CSlaveLogicItem::GetIdentityBlob() const {
    StringBase<wchar_t> blob = CDeviceLogicItem::GetIdentityBlob();
    blob += L"|";
    AppendUnsigned(blob, identity_.vendorId);
    blob += L"-";
    AppendUnsigned(blob, identity_.productCode);
    if (CCommonLogicItem* const pdos = GetPDOCollection()) {
        ChecksumState state = 0;
        if (pdos->AddToChecksum(state) == LogicOk) {
            blob += L"|";
            AppendUnsigned(blob, state);
        }
    }
    return blob;
}

} // namespace qx::ecat::configurator::logic

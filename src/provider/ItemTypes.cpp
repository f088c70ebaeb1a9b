/*
 * Tells whether a type GUID is one particular item type, each predicate comparing with one
 * constant through IsType.
 */
#include "provider/ItemTypes.h"

#include <windows.h>

namespace qx::ecat::configurator::ov {
namespace {

// The null test comes before the dereference, so a caller without a type gets false from each
// predicate and need not check first.
bool IsType(const GUID* type, const GUID& expected) noexcept {
    return type != nullptr && ::IsEqualGUID(*type, expected);
}

} // namespace

bool IsECATMasterType(const GUID* type) noexcept { return IsType(type, kMasterType); }
bool IsECATEnetSlaveType(const GUID* type) noexcept { return IsType(type, kEnetSlaveType); }
bool IsECATBrevSlaveType(const GUID* type) noexcept { return IsType(type, kBrevSlaveType); }
bool IsECATEbusSlaveType(const GUID* type) noexcept { return IsType(type, kEbusSlaveType); }
bool IsECATModuleType(const GUID* type) noexcept { return IsType(type, kModuleType); }
bool IsBrevModulePeekType(const GUID* type) noexcept { return IsType(type, kBrevModulePeekType); }

} // namespace qx::ecat::configurator::ov

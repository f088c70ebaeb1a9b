#pragma once

#include "qx/kfe/StringBase.h"

#include <host/Project.h>

#include <cstdint>

// Reading properties of host project items.
namespace qx::ecat::configurator::ov {

// The property bag of a host project item into *bag, with a reference; *bag is null first.
// E_POINTER for a null bag; the failure of the item query or of the bag's; E_FAIL when the item
// hands out no bag.
HRESULT GetItemPropertyBag(IUnknown* hostItem, IovProjectPropertyBag** bag) noexcept;

// The key's value as text, through the bag's text getter. S_FALSE for a null bag; otherwise the
// getter's result (E_OUTOFMEMORY when the text cannot be kept). out changes only on S_OK, so a
// caller's default survives a missing property.
HRESULT GetPropertyString(IovProjectPropertyBag* bag, const wchar_t* key, qx::kfe::StringBase<wchar_t>& out) noexcept;
// As GetPropertyString, the text converted to the ANSI code page.
HRESULT GetPropertyString8(IovProjectPropertyBag* bag, const wchar_t* key, qx::kfe::StringBase<char>& out) noexcept;

// "ECAT.Slave.ProductCode" of a chassis slave item into *code, which is 0 first. E_POINTER for
// a null code; E_FAIL for an item that is no chassis slave (or whose identity cannot be read);
// the failure of the bag query or E_FAIL for an item without a bag (code stays 0); else the
// bag's getter: the unsigned value that the slave writer stores, or a signed one, which
// projects written by other tools hold.
HRESULT ReadSlaveProductCode(IUnknown* hostItem, std::uint32_t* code) noexcept;

} // namespace qx::ecat::configurator::ov

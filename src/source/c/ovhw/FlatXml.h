#pragma once

#include "source/c/ovhw/Text.h"

// The host's flattened-data XML for a named string and for a name/value cluster.
namespace ovhw {

Text FlatStringXml(const Text& value, const Text& name);
Text FlatNameValueXml(const Text& nameText, const Text& valueText);

} // namespace ovhw

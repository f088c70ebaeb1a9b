#pragma once

#include "qx/kfe/StringBase.h"

#include <set>
#include <vector>

// The text types of the resource tree. Every name and type compares without regard to case
// (the string type's own equality and ordering), so the sets and maps keyed by them do too.
namespace ovhw {

using Text = qx::kfe::StringBase<wchar_t>;
using AnsiText = qx::kfe::StringBase<char>;
using TextList = std::vector<Text>;
using TextSet = std::set<Text>;

} // namespace ovhw

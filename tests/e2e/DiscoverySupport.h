#pragma once

// Discovery sessions through the loaded module, as the fault and refusal sweeps drive them: what
// the project holds, one line per item, and the dialog's copy of the rows a user picks.

#include "HostDiscovery.h"
#include "HostDiscoveryServices.h"
#include "HostIOVariableService.h"
#include "HostProjectItem.h"
#include "HostPropertyBag.h"

#include "E2eSupport.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace e2e {

// The program files that a discovery shows while it runs, in the folder where the host looks
// for them (beside the project), each doing nothing.
inline void WriteProgressPrograms(paxum::test::TemporaryFolder& folder) {
    for (const wchar_t* name : {L"OpenDiscoveryProgress.gd", L"CloseDiscoveryProgress.gd", L"PartialDiscoveryWarning.gd"}) {
        folder.Write(name, "# the user waits\n");
    }
}

// Every item below the item, one line each: its path of names, whether an item object stands
// for it and whether it is linked to a logic item (I/O variables and process data records are
// the host's own items).
inline void DescribeItems(const HostProjectItem& item, const std::wstring& path, std::vector<std::string>& lines) {
    for (const auto& child : item.Children()) {
        const std::wstring below = path + L"/" + child->Name();
        LONG link = 0;
        const bool linked = child->Bag()->GetInt32(L"_logicItemPtr", &link) == S_OK && link != 0;
        if (IsEqualGUID(child->Type(), kHostIOVariableType) || IsEqualGUID(child->Type(), kHostProcessDataItemType)) {
            lines.push_back(Narrow(below) + " host's own");
        } else {
            lines.push_back(Narrow(below) + (child->ItemObject() != nullptr ? " bound" : " unbound") +
                            (linked ? " linked" : " unlinked"));
        }
        DescribeItems(*child.Get(), below, lines);
    }
}

// Every item other than a host's own, bound and linked.
inline void ExpectWholeItems(const std::vector<std::string>& items) {
    for (const std::string& line : items) {
        EXPECT_TRUE(line.find(" bound linked") != std::string::npos || line.find(" host's own") != std::string::npos)
            << line;
    }
}

// Lists the records under the parent and copies, in the user's order (by key), the copyable rows
// whose key holds `chosen` (every copyable row for an empty one); answers the copy's result,
// S_FALSE when the listing gave nothing to copy.
inline HRESULT CopyRows(IzrProvider& provider, HostProjectItem& parent, const std::wstring& chosen = L"") {
    HostDiscoveryDialog dialog;
    std::wstring error;
    const HRESULT listed = dialog.Open(provider, parent, error);
    if (listed != S_OK) {
        return FAILED(listed) ? listed : S_FALSE;
    }
    std::vector<const HostDiscoveryRow*> rows;
    for (const HostDiscoveryRow& row : dialog.Rows()) {
        if (!row.IsFolder() && row.Copyable() && row.key.find(chosen) != std::wstring::npos) {
            rows.push_back(&row);
        }
    }
    // The copier lists in the order of the record ids it made.
    std::sort(rows.begin(), rows.end(), [](const HostDiscoveryRow* a, const HostDiscoveryRow* b) { return a->key < b->key; });
    return rows.empty() ? S_FALSE : dialog.Copy(rows);
}

} // namespace e2e

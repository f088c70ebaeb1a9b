#include "OvhostMenu.h"

#include "HostItemCommands.h"
#include "HostResultText.h"

namespace {

// The depth of a row: one below the submenu row its parent names, 0 at the top.
size_t DepthOf(const HostMenuRow& row, const std::vector<HostMenuRow>& rows, size_t limit) {
    if (limit == 0) {
        return 0;
    }
    for (const HostMenuRow& candidate : rows) {
        if (candidate.kind == 2 && HostSameCommand(candidate.command, row.parent) && &candidate != &row) {
            return DepthOf(candidate, rows, limit - 1) + 1;
        }
    }
    return 0;
}

std::wstring StateText(const HostProjectItem& item, const CzrCommandId& command) {
    bool enabled = false;
    const HRESULT queried = QueryCommandEnabled(item, command, enabled);
    if (FAILED(queried)) {
        return L"state unknown: " + HostResultText(queried);
    }
    return enabled ? L"enabled" : L"disabled";
}

} // namespace

std::wstring FormatMenuRows(const HostProjectItem& item, const std::vector<HostMenuRow>& rows) {
    std::wstring text;
    for (const HostMenuRow& row : rows) {
        // A parent chain never runs longer than the rows, even if rows named each other.
        text.append(DepthOf(row, rows, rows.size()) * 2, L' ');
        const std::wstring name = row.text.empty() ? std::wstring(L"(no text)") : row.text;
        switch (row.kind) {
            case 1:
                text += L"---";
                break;
            case 2:
                text += name + L"  submenu";
                break;
            default:
                text += name + L"  " + CommandIdText(row.command) + L"  " + StateText(item, row.command);
                break;
        }
        text += L"\n";
    }
    return text;
}

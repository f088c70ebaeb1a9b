/*
 * Points a project's real-time target at a controller, and turns discovery rows and program runs
 * into text lines. The row listing takes its sequence from the same sort that callers can ask for
 * alone, so both show one order. The formatters only read their arguments, while the pointing step
 * changes the target's property bag and, for a description file, the process environment.
 */
#include "OvhostDiscover.h"

#include "HostProject.h"
#include "HostProjectItem.h"
#include "HostPropertyBag.h"

#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <tuple>

namespace {

bool EndsWithNoCase(const std::wstring& text, const wchar_t* suffix) {
    const size_t length = wcslen(suffix);
    // The length test comes first, since a shorter text would put the start of the comparison
    // before its buffer.
    return text.size() >= length && _wcsicmp(text.c_str() + text.size() - length, suffix) == 0;
}

std::wstring FileNameOf(const std::wstring& path) {
    const size_t separator = path.find_last_of(L"\\/");
    return separator == std::wstring::npos ? path : path.substr(separator + 1);
}

// The number of a key's identity part: "(ID:N)", "(Address N)" or "(Slot N)" at its end.
unsigned long IdentityNumber(const std::wstring& key) {
    // The search stops at the last character that is neither a digit nor a closing bracket: in
    // "(Slot 12)" that is the space, so parsing starts at "12". A key without such a tail gives 0.
    const size_t digits = key.find_last_not_of(L"0123456789)");
    return digits == std::wstring::npos || digits + 1 >= key.size() ? 0 : std::wcstoul(key.c_str() + digits + 1, nullptr, 10);
}

} // namespace

bool PointAtController(HostProject& project, HostProjectItem& item, const std::wstring& controller,
                       std::wstring& error) {
    HostProjectItem* target = &item;
    while (target != nullptr && !project.IsTargetType(target->Type())) {
        target = target->Parent();
    }
    if (target == nullptr) {
        error = L"no real-time target stands above the item";
        return false;
    }
    std::wstring address = controller;
    if (EndsWithNoCase(controller, L".xml")) {
        const size_t separator = controller.find_last_of(L"\\/");
        const std::wstring folder = separator == std::wstring::npos ? L"." : controller.substr(0, separator);
        ::SetEnvironmentVariableW(L"QXECATRPC_CONTROLLER_DIR", folder.c_str());
        address = FileNameOf(controller);
        // The suffix test has proved these four characters exist, so "plc\Main.XML" leaves "Main".
        address.resize(address.size() - 4);
    }
    const HRESULT set = target->Bag()->SetText(L"alias.value", address.c_str(), 1);
    if (FAILED(set)) {
        error = L"the target's address cannot be set";
        return false;
    }
    return true;
}

std::vector<const HostDiscoveryRow*> ListingOrder(const HostDiscoveryDialog& dialog) {
    std::vector<const HostDiscoveryRow*> rows;
    for (const HostDiscoveryRow& row : dialog.Rows()) {
        rows.push_back(&row);
    }
    std::stable_sort(rows.begin(), rows.end(), [](const HostDiscoveryRow* a, const HostDiscoveryRow* b) {
        // False sorts before true, so unidentified rows lead. Comparing numbers before keys puts
        // slot 2 ahead of slot 10, which text order would reverse.
        return std::make_tuple(a->identified, IdentityNumber(a->key), a->key) <
               std::make_tuple(b->identified, IdentityNumber(b->key), b->key);
    });
    return rows;
}

std::wstring FormatDiscoveryRows(const HostDiscoveryDialog& dialog) {
    std::wstring folders;
    std::wstring records;
    for (const HostDiscoveryRow* listed : ListingOrder(dialog)) {
        const HostDiscoveryRow& row = *listed;
        if (row.IsFolder()) {
            folders += row.key + L"  [folder]\n";
            continue;
        }
        std::wstring line = L"  " + row.key;
        // Unidentified rows are settled first, then the exact remark of a match, so a matching row
        // never reads as new or different.
        if (!row.identified) {
            line = L"  [message] " + row.key + (row.remark.empty() ? L"" : L" " + row.remark);
        } else if (row.remark == L"(Already In Project)") {
            line += L"  matching";
        } else if (row.Copyable()) {
            line += row.remark.empty() ? L"  new" : L"  different: " + row.remark;
        } else {
            line += L"  not copyable: " + row.remark;
        }
        records += line + L"\n";
    }
    return folders + records;
}

std::wstring FormatProgramRuns(const std::vector<HostProgramRun>& runs, size_t from) {
    std::wstring text;
    for (size_t i = from; i < runs.size(); ++i) {
        const std::wstring name = FileNameOf(runs[i].path);
        // Only the file name is searched, case-sensitively; a folder called Progress does not
        // count.
        std::wstring line = (name.find(L"Progress") != std::wstring::npos ? L"progress: " : L"warning: ") + name;
        for (const auto& [index, value] : runs[i].inputs) {
            line += L" " + std::to_wstring(index) + L"=" + std::to_wstring(value);
        }
        text += line + L"\n";
    }
    return text;
}

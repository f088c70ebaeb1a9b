#include "OvhostNew.h"

std::wstring FormatNewRows(const HostNewDialog& dialog) {
    std::wstring text;
    for (const HostNewRow& row : dialog.Rows()) {
        text += row.key;
        if (!row.Creates()) {
            text += L"  [folder]";
        } else if (row.Disabled()) {
            text += L"  [disabled]";
        }
        text += L"\n";
    }
    return text;
}

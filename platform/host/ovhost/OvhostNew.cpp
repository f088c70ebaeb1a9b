#include "OvhostNew.h"

std::wstring FormatNewRows(const HostNewDialog& dialog) {
    std::wstring text;
    for (const HostNewRow& row : dialog.Rows()) {
        text += row.key;
        if (row.deviceKey) {
            // The key names the device by its identity; the user reads it by its catalog name.
            text += L"  " + row.name;
        }
        if (!row.Creates()) {
            text += L"  [folder]";
        } else if (row.Disabled()) {
            text += L"  [disabled]";
        }
        text += L"\n";
    }
    return text;
}

#pragma once

#include "HostProgramScript.h"
#include "host/Project.h"

#include <windows.h>

#include <string>
#include <vector>

// What one property dialog was shown with, and how it ended.
struct HostPageDialog {
    std::wstring title;
    std::vector<std::wstring> pages;
    HRESULT result = S_OK;
};

// The user's work in a dialog of pages, each page's script against its bag: S_OK, with every
// page's edits written in page order (persist flag set), when every page confirms; S_FALSE,
// with nothing written, when one does not. A setter that fails ends it with its failure.
HRESULT ApplyPropertyPages(const std::vector<HostProgramScript>& pages, IovProjectPropertyBag* const* bags) noexcept;

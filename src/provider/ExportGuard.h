#pragma once

#include <windows.h>

// The guard of the exported functions of the property pages: their bodies are
// function-try-blocks that end with QX_EXPORT_CATCH_RETURN(outOfMemory).
//
// Only valid inside a catch handler. Maps the exception being handled:
// - std::bad_alloc to outOfMemory (0x80054401 or E_OUTOFMEMORY, as each export says);
// - a text that cannot be converted (a refused UTF-8 sequence, a number that does not convert)
//   to E_INVALIDARG: the page handed in something the export cannot read;
// - anything else, the foundation library's other exceptions included, to E_FAIL: the pages
//   know only the codes their functions list.
HRESULT ResultFromCaughtExportException(HRESULT outOfMemory) noexcept;

#define QX_EXPORT_CATCH_RETURN(outOfMemory)                                                                  \
    catch (...) {                                                                                            \
        return ::ResultFromCaughtExportException(static_cast<HRESULT>(outOfMemory));                        \
    }

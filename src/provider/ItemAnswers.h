#pragma once

#include "framework/CqxBSTR.h"

#include <host/ItemUI.h>

#include <windows.h>

namespace qx::ecat::configurator::logic {
class CDeviceLogicItem;
}

// Answers that the master, slave and module items give the host in the same shape.
namespace qx::ecat::configurator::ov {

// The module's string of the id as a system string. Throws std::bad_alloc.
CqxBSTR ResourceText(LONG id);

// What an item's help shows: its title and description from the string table, the topic in the
// module's help file.
struct ItemHelp {
    LONG titleId;
    LONG descriptionId;
    const wchar_t* topic;
};

// The help information of the host's help operation, the icon from the item's own icon operation
// for state 0 (an item without an icon still has its help). Arguments: BSTR* title, BSTR*
// description, HICON* icon, BSTR* help file, BSTR* topic; every out is null first. E_POINTER when
// any is null, else S_OK. Throws std::bad_alloc with every out null.
HRESULT AnswerHelpInfo(IzrItemUI& item, const ItemHelp& help, DWORD_PTR title, DWORD_PTR description,
                       DWORD_PTR icon, DWORD_PTR helpFile, DWORD_PTR topic);

// The device's variable description for the host's I/O-variable tools: the provider's name and
// the device's identity text as UTF-8 without a terminating NUL, in a task-allocator block of
// *byteCount bytes. Every out is null or 0 first and handed out whole or not at all. E_POINTER
// for a null out; 0x80054402 without a device; E_OUTOFMEMORY when the block cannot be had.
// Throws std::bad_alloc with every out null or 0.
HRESULT AnswerIOVariableCollection(const logic::CDeviceLogicItem* device, BSTR* providerName, ULONG* byteCount,
                                   BYTE** bytes);

} // namespace qx::ecat::configurator::ov

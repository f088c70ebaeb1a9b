/*
 * Answers two host requests, for an item's help and for a device's variable description, with
 * outputs that pass to the caller. Both follow one order: check the out pointers, clear them,
 * build the texts and bytes in local owners, and hand those over with Detach once nothing can fail
 * any more. ResourceText turns string-table ids into the system strings that the help needs.
 */
#include "provider/ItemAnswers.h"

#include "model/CDeviceLogicItem.h"
#include "model/LogicResult.h"
#include "provider/LoadResString.h"
#include "qx/kfe/Utf8.h"
#include "qx/kfe/UniqueTaskArray.h"

#include <cstring>
#include <memory>

namespace qx::ecat::configurator::ov {
namespace {

constexpr wchar_t kHelpFile[] = L"<helpdir>:paxumecat.chm";
constexpr wchar_t kProviderName[] = L"QX-Paxum for EtherCAT";
constexpr HRESULT kNoLogicItem = static_cast<HRESULT>(logic::LogicInvalidArgument);

using WString = qx::kfe::StringBase<wchar_t>;

} // namespace

CqxBSTR ResourceText(LONG id) {
    WString text;
    return CqxBSTR(LoadResString(text, id));
}

HRESULT AnswerHelpInfo(IzrItemUI& item, const ItemHelp& help, DWORD_PTR title, DWORD_PTR description,
                       DWORD_PTR icon, DWORD_PTR helpFile, DWORD_PTR topic) {
    auto* const titleOut = reinterpret_cast<BSTR*>(title);
    auto* const descriptionOut = reinterpret_cast<BSTR*>(description);
    auto* const iconOut = reinterpret_cast<HICON*>(icon);
    auto* const helpFileOut = reinterpret_cast<BSTR*>(helpFile);
    auto* const topicOut = reinterpret_cast<BSTR*>(topic);
    if (titleOut == nullptr || descriptionOut == nullptr || iconOut == nullptr || helpFileOut == nullptr ||
        topicOut == nullptr) {
        return E_POINTER;
    }
    *titleOut = *descriptionOut = *helpFileOut = *topicOut = nullptr;
    *iconOut = nullptr;
    CqxBSTR titleText = ResourceText(help.titleId);
    CqxBSTR descriptionText = ResourceText(help.descriptionId);
    CqxBSTR helpFileText{WString(kHelpFile)};
    CqxBSTR topicText{WString(help.topic)};
    // Comes after the last allocation: were it earlier, a throw could leave an icon in the
    // caller's hands while the texts are null. The result is ignored, so a failing icon does not
    // fail the help.
    item.GetIcon(0, iconOut);
    *titleOut = titleText.Detach();
    *descriptionOut = descriptionText.Detach();
    *helpFileOut = helpFileText.Detach();
    *topicOut = topicText.Detach();
    return S_OK;
}

HRESULT AnswerIOVariableCollection(const logic::CDeviceLogicItem* device, BSTR* providerName, ULONG* byteCount,
                                   BYTE** bytes) {
    if (providerName == nullptr || byteCount == nullptr || bytes == nullptr) {
        return E_POINTER;
    }
    *providerName = nullptr;
    *byteCount = 0;
    *bytes = nullptr;
    if (device == nullptr) {
        return kNoLogicItem;
    }
    CqxBSTR name{WString(kProviderName)};
    const std::unique_ptr<char[]> utf8 = qx::kfe::WideToUtf8(device->GetIdentityBlob().c_str());
    // strlen leaves out the terminating NUL: an identity of "AB" asks for a block of 2 bytes.
    const std::size_t length = std::strlen(utf8.get());
    qx::kfe::UniqueTaskArray<BYTE> block;
    if (!block.TryAllocate(length)) {
        return E_OUTOFMEMORY;
    }
    // An empty identity is no error; there is just nothing to copy.
    if (length != 0) {
        std::memcpy(block.Get(), utf8.get(), length);
    }
    *providerName = name.Detach();
    block.Detach(bytes, byteCount);
    return S_OK;
}

} // namespace qx::ecat::configurator::ov

// The clipboard data that an item object offers: the format list and the renderers.
#include "framework/CzrItemUI.h"

#include "framework/BoundaryGuard.h"
#include "framework/CQXComObject.h"
#include "framework/CqxBSTR.h"
#include "framework/CzrIEnumFORMATETC.h"
#include "framework/ItemClipboardFormats.h"

#include <cstring>

namespace {

// A zero-filled global block of bytes; null when there is no memory.
HGLOBAL AllocateBlock(SIZE_T bytes) noexcept {
    // GMEM_ZEROINIT clears the bytes, so a block never shows stale memory, even where a renderer
    // leaves part of it unwritten.
    return GlobalAlloc(GMEM_ZEROINIT, bytes);
}

// Gives the block away: with a null pUnkForRelease, the receiver's ReleaseStgMedium frees it by
// GlobalFree. The renderers call this last, after unlocking, and must not touch the block
// afterwards.
void HandOver(STGMEDIUM* medium, HGLOBAL block) noexcept {
    medium->tymed = TYMED_HGLOBAL;
    medium->hGlobal = block;
    medium->pUnkForRelease = nullptr;
}

// All zero means TYMED_NULL, a medium that holds nothing. Clearing before the work that can fail
// lets a failed render leave the caller with nothing to free.
void ZeroMedium(STGMEDIUM* medium) noexcept {
    std::memset(medium, 0, sizeof *medium);
}

}  // namespace

HRESULT STDMETHODCALLTYPE CzrItemUI::EnumFormatEtc(ULONG direction, IEnumFORMATETC** formats) noexcept try {
    if (formats == nullptr) {
        return E_POINTER;
    }
    *formats = nullptr;
    // The list describes data that can be read from the item; DATADIR_SET, for data put into it,
    // gets no enumerator.
    if (direction != DATADIR_GET) {
        return E_FAIL;
    }
    CQXComObject<CzrIEnumFORMATETC>* list = nullptr;
    if (FAILED(CQXComObject<CzrIEnumFORMATETC>::CreateInstance(&list))) {
        return E_OUTOFMEMORY;
    }
    // held takes the first reference on the list, so from here on each early return destroys the
    // list through held's destructor.
    CqxComPtr<IEnumFORMATETC> held;
    const HRESULT queried = held.QueryFrom(static_cast<IEnumFORMATETC*>(list));
    if (FAILED(queried)) {
        // A reference taken and dropped destroys the list that nobody holds.
        list->AddRef();
        list->Release();
        return queried;
    }
    // The same two answers gate QueryGetData and GetData. Change them together, or the list will
    // name formats that cannot be fetched.
    const HRESULT added = AddItemClipboardFormats(*list, OffersRelvaneData(), OffersOpcData());
    if (FAILED(added)) {
        return added;
    }
    *formats = held.Detach();
    return S_OK;
}
// The body is one function try block. The method is noexcept, so an exception that got past the
// handler here would end the process.
QX_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE CzrItemUI::QueryGetData(const FORMATETC* format) noexcept try {
    if (format == nullptr) {
        return E_POINTER;
    }
    // Only cfFormat decides; the other fields of the request are not read, here or in the
    // renderers.
    const CLIPFORMAT number = format->cfFormat;
    if (number == RegisterItemClipboardFormat(ItemClipboardFormat::kItemId) ||
        number == RegisterItemClipboardFormat(ItemClipboardFormat::kIdentityText) || number == CF_TEXT ||
        number == CF_UNICODETEXT) {
        return S_OK;
    }
    // These two formats count only while the item offers them. A registered but unoffered format
    // falls through to E_UNEXPECTED, just like an unknown one.
    if ((number == RegisterItemClipboardFormat(ItemClipboardFormat::kRelvane) && OffersRelvaneData()) ||
        (number == RegisterItemClipboardFormat(ItemClipboardFormat::kOpc) && OffersOpcData())) {
        return S_OK;
    }
    return E_UNEXPECTED;
}
QX_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE CzrItemUI::GetData(const FORMATETC* format, STGMEDIUM* medium) noexcept try {
    if (format == nullptr || medium == nullptr) {
        return E_POINTER;
    }
    // Tests the same formats under the same conditions as QueryGetData, so a new format needs a
    // branch in both and an entry in the enumerated list.
    const CLIPFORMAT number = format->cfFormat;
    if (number == RegisterItemClipboardFormat(ItemClipboardFormat::kItemId)) {
        return RenderTypeId(format, medium);
    }
    if (number == RegisterItemClipboardFormat(ItemClipboardFormat::kIdentityText)) {
        return RenderQXIM(format, medium);
    }
    if (number == CF_UNICODETEXT) {
        return RenderUnicodeText(format, medium);
    }
    if (number == CF_TEXT) {
        return RenderAnsiText(format, medium);
    }
    if (number == RegisterItemClipboardFormat(ItemClipboardFormat::kRelvane) && OffersRelvaneData()) {
        return RenderRelvane(format, medium);
    }
    if (number == RegisterItemClipboardFormat(ItemClipboardFormat::kOpc) && OffersOpcData()) {
        return RenderOpc(format, medium);
    }
    return E_UNEXPECTED;
}
QX_CATCH_RETURN()

HRESULT CzrItemUI::RenderTypeId(const FORMATETC*, STGMEDIUM* medium) {
    ZeroMedium(medium);
    HGLOBAL block = AllocateBlock(sizeof(GUID));
    if (block == nullptr) {
        return E_FAIL;
    }
    // The receiver gets the 16 raw bytes of itemId_, not its text form.
    std::memcpy(GlobalLock(block), &itemId_, sizeof(GUID));
    GlobalUnlock(block);
    HandOver(medium, block);
    return S_OK;
}

HRESULT CzrItemUI::RenderWideText(const wchar_t* text, STGMEDIUM* medium) {
    // The terminator is counted in: "abc" takes (3 + 1) * 2 = 8 bytes, and an empty text still
    // makes a block of 2.
    const SIZE_T bytes = (wcslen(text) + 1) * sizeof(wchar_t);
    HGLOBAL block = AllocateBlock(bytes);
    if (block == nullptr) {
        medium->hGlobal = nullptr;
        return E_OUTOFMEMORY;
    }
    std::memcpy(GlobalLock(block), text, bytes);
    GlobalUnlock(block);
    HandOver(medium, block);
    return S_OK;
}

HRESULT CzrItemUI::RenderQXIM(const FORMATETC*, STGMEDIUM* medium) {
    qx::kfe::StringBase<wchar_t> text;
    // The wide string is a local; RenderWideText copies it into the block before it goes out of
    // scope.
    QXIM::ToText(identity_, text);
    ZeroMedium(medium);
    return RenderWideText(text.c_str(), medium);
}

HRESULT CzrItemUI::RenderRelvane(const FORMATETC*, STGMEDIUM* medium) {
    ZeroMedium(medium);
    qx::kfe::StringBase<wchar_t> text;
    // False means there is no text to give, and the medium stays empty as cleared above.
    if (!GetRelvaneText(text)) {
        return E_FAIL;
    }
    return RenderWideText(text.c_str(), medium);
}

HRESULT CzrItemUI::RenderOpc(const FORMATETC*, STGMEDIUM* medium) {
    ZeroMedium(medium);
    qx::kfe::StringBase<wchar_t> text;
    if (!GetOpcText(text)) {
        return E_FAIL;
    }
    return RenderWideText(text.c_str(), medium);
}

HRESULT CzrItemUI::RenderUnicodeText(const FORMATETC*, STGMEDIUM* medium) {
    ZeroMedium(medium);
    CqxBSTR text;
    // A failure to get the name is passed on unchanged. A null BSTR counts as an empty string,
    // hence the L"" below.
    const HRESULT result = GetDisplayText(text.Receive());
    if (FAILED(result)) {
        return result;
    }
    return RenderWideText(text.Get() != nullptr ? text.Get() : L"", medium);
}

HRESULT CzrItemUI::RenderAnsiText(const FORMATETC*, STGMEDIUM* medium) {
    ZeroMedium(medium);
    CqxBSTR text;
    const HRESULT result = GetDisplayText(text.Receive());
    if (FAILED(result)) {
        return result;
    }
    const wchar_t* wide = text.Get() != nullptr ? text.Get() : L"";
    // Sized from the conversion itself: in a multi-byte code page one unit can need two bytes.
    const int bytes = WideCharToMultiByte(CP_ACP, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    // The length -1 makes the count include the terminator, so even an empty text needs 1 byte and
    // "abc" needs 4. Zero can therefore only mean that the conversion failed.
    if (bytes <= 0) {
        return E_FAIL;
    }
    HGLOBAL block = AllocateBlock(static_cast<SIZE_T>(bytes));
    if (block == nullptr) {
        return E_OUTOFMEMORY;
    }
    // Same input and flags as the sizing call, so the result fits the block exactly, terminator
    // included.
    WideCharToMultiByte(CP_ACP, 0, wide, -1, static_cast<char*>(GlobalLock(block)), bytes, nullptr, nullptr);
    GlobalUnlock(block);
    HandOver(medium, block);
    return S_OK;
}

// Both text formats come through here. GetName is an interface slot, so a derived class such as
// CzrProjectItemUI supplies its own name.
HRESULT CzrItemUI::GetDisplayText(BSTR* text) {
    return GetName(text);
}

// False becomes E_FAIL in RenderRelvane, even when offersRelvaneData_ has put the format in the
// list.
bool CzrItemUI::GetRelvaneText(qx::kfe::StringBase<wchar_t>&) { return false; }
bool CzrItemUI::OffersRelvaneData() { return offersRelvaneData_; }
bool CzrItemUI::GetOpcText(qx::kfe::StringBase<wchar_t>&) { return false; }
bool CzrItemUI::OffersOpcData() { return offersOpcData_; }

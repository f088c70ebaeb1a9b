#pragma once

// The host's project interfaces that the module's item objects answer: the host asks them of
// the object that stands for one of its project items.
//
// Conventions as in host/Project.h: stdcall methods in the host's vtable order, IIDs through
// __CRT_UUID_DECL; N counts QueryInterface, AddRef and Release as 0, 1 and 2. MethodN stands
// for a slot whose meaning the host keeps to itself.

#include <unknwn.h>
#include <oleauto.h>

struct IovProjectItem;
struct IovProjectPropertyBag;

// The item's own validation, beside the check of its file.
struct IovProjectCustomItemValidator : public IUnknown {
    // 3: the text that explains the warning, a new system string or null.
    virtual HRESULT STDMETHODCALLTYPE GetValidationText(BSTR* text) = 0;
    // 4: non-zero state = the item carries a warning.
    virtual HRESULT STDMETHODCALLTYPE Validate(ULONG* state) = 0;
};
__CRT_UUID_DECL(IovProjectCustomItemValidator, 0xE01B69D1, 0x21C3, 0x4C8B, 0xAB, 0x0E, 0x5E, 0x94, 0xDF, 0x5B, 0xFF,
                0xC1)

// An item that takes part in a deployment; its key text names it among its siblings in item
// paths.
struct IovAssemblyDeploymentSupport : public IUnknown {
    // 3
    virtual HRESULT STDMETHODCALLTYPE Method3() = 0;
    // 4: the key text as a new system string.
    virtual HRESULT STDMETHODCALLTYPE GetDeploymentKeyText(BSTR* text) = 0;
    // 5, 6
    virtual HRESULT STDMETHODCALLTYPE Method5() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method6() = 0;
};
__CRT_UUID_DECL(IovAssemblyDeploymentSupport, 0x41D7B304, 0xF1F3, 0x48B3, 0xAF, 0x8E, 0x63, 0xB8, 0xC6, 0xA1, 0x2C, 0x1E)

// The clipboard operations of a project item. The host gives one table of six methods for the
// family without saying which version adds which, so the table is declared on the oldest
// interface and the later versions are the same table under further IIDs. The slots are
// CopyPasteMethodN, apart from the MethodN slots of the other interfaces an item object answers.
struct IovProjectCutCopyPaste : public IUnknown {
    // 3 to 8
    virtual HRESULT STDMETHODCALLTYPE CopyPasteMethod3() = 0;
    virtual HRESULT STDMETHODCALLTYPE CopyPasteMethod4() = 0;
    virtual HRESULT STDMETHODCALLTYPE CopyPasteMethod5(DWORD_PTR a, DWORD_PTR b) = 0;
    virtual HRESULT STDMETHODCALLTYPE CopyPasteMethod6() = 0;
    virtual HRESULT STDMETHODCALLTYPE CopyPasteMethod7() = 0;
    virtual HRESULT STDMETHODCALLTYPE CopyPasteMethod8() = 0;
};
__CRT_UUID_DECL(IovProjectCutCopyPaste, 0x00371717, 0xCE14, 0x4D3C, 0xB3, 0xDA, 0x9E, 0x33, 0xD1, 0x21, 0x3D, 0x70)
struct IovProjectCutCopyPaste2 : public IovProjectCutCopyPaste {};
__CRT_UUID_DECL(IovProjectCutCopyPaste2, 0x00371717, 0xCE14, 0x4D3C, 0xB3, 0xDA, 0x9E, 0x33, 0xD1, 0x21, 0x3D, 0x71)
struct IovProjectCutCopyPaste3 : public IovProjectCutCopyPaste2 {};
__CRT_UUID_DECL(IovProjectCutCopyPaste3, 0xFDC3ACFA, 0xADC7, 0x4F42, 0x86, 0x6F, 0xF7, 0x63, 0xE3, 0xBE, 0x6A, 0x2B)

// The variable namespaces an item offers to the host's variable tools.
struct IovVariableNamespaceItemUI : public IUnknown {
    // 3: the item's property bag (IovProjectItem method 25), with a reference.
    virtual HRESULT STDMETHODCALLTYPE ForwardVariableNamespaceCall(IovProjectItem* item,
                                                                   IovProjectPropertyBag** bag) = 0;
    // 4: count names in a task-allocator array of new system strings; the caller frees both.
    virtual HRESULT STDMETHODCALLTYPE GetVariableNamespaces(ULONG* count, BSTR** names) = 0;
    // 5, 6
    virtual HRESULT STDMETHODCALLTYPE VariableNamespaceMethod5() = 0;
    virtual HRESULT STDMETHODCALLTYPE VariableNamespaceMethod6() = 0;
};
__CRT_UUID_DECL(IovVariableNamespaceItemUI, 0x6B5DD24F, 0x0589, 0x4B9B, 0xAB, 0x82, 0xB6, 0x8E, 0xF4, 0x8D, 0x16, 0xBF)

// The longer name the host shows beside an item's own.
struct IovProjectExtendedName : public IUnknown {
    // 3: a new system string, or null when the item has none.
    virtual HRESULT STDMETHODCALLTYPE GetExtendedName(BSTR* name) = 0;
};
__CRT_UUID_DECL(IovProjectExtendedName, 0x345489D6, 0xEAC0, 0x4C2E, 0xB8, 0x2A, 0xB4, 0x71, 0x7A, 0x74, 0x9C, 0x86)

// How an item is deployed; the host reads the two values.
struct IovProjectDeployItem : public IUnknown {
    // 3
    virtual HRESULT STDMETHODCALLTYPE GetDeployKind(ULONG* kind) = 0;
    // 4
    virtual HRESULT STDMETHODCALLTYPE GetDeployValue(ULONG* value) = 0;
    // 5
    virtual HRESULT STDMETHODCALLTYPE DeployItemMethod5(DWORD_PTR a, DWORD_PTR b) = 0;
};
__CRT_UUID_DECL(IovProjectDeployItem, 0xD0BF8452, 0xA619, 0x4B48, 0xBA, 0xAD, 0x47, 0x5A, 0xB5, 0xCC, 0x32, 0xB1)

// Whether the host's multiple-variable editor may edit the item's variables.
struct IRKBSupport : public IUnknown {
    // 3: non-zero when it may.
    virtual HRESULT STDMETHODCALLTYPE IsRKBSupported(ULONG* supported) = 0;
};
__CRT_UUID_DECL(IRKBSupport, 0xFA2FB4A0, 0x25BD, 0x11DD, 0xBD, 0x0B, 0x08, 0x00, 0x20, 0x0C, 0x9A, 0x66)

// Things dragged onto an item. The flags of OnDrop: 0x2 the drop itself; without it the host
// asks what a drop would do. Effect 1 and 4 are the host's drop effects.
struct IovProjectDragDrop : public IUnknown {
    // 3
    virtual HRESULT STDMETHODCALLTYPE OnDrop(DWORD_PTR a, DWORD_PTR b, DWORD_PTR c, DWORD_PTR d, ULONG flags,
                                             ULONG* effect) = 0;
    // 4, 5
    virtual HRESULT STDMETHODCALLTYPE DragDropMethod4(DWORD_PTR a, DWORD_PTR b, DWORD_PTR c, DWORD_PTR d) = 0;
    virtual HRESULT STDMETHODCALLTYPE DragDropMethod5(DWORD_PTR a, DWORD_PTR b, DWORD_PTR c, DWORD_PTR d) = 0;
    // 6 to 9
    virtual HRESULT STDMETHODCALLTYPE DragDropMethod6(DWORD_PTR a, DWORD_PTR b, DWORD_PTR c) = 0;
    virtual HRESULT STDMETHODCALLTYPE DragDropMethod7(DWORD_PTR a, DWORD_PTR b, DWORD_PTR c) = 0;
    virtual HRESULT STDMETHODCALLTYPE DragDropMethod8(DWORD_PTR a, DWORD_PTR b, DWORD_PTR c) = 0;
    virtual HRESULT STDMETHODCALLTYPE DragDropMethod9(DWORD_PTR a, DWORD_PTR b, DWORD_PTR c) = 0;
    // 10
    virtual HRESULT STDMETHODCALLTYPE DragDropMethod10() = 0;
};
__CRT_UUID_DECL(IovProjectDragDrop, 0x955540CD, 0x5381, 0x4552, 0xBC, 0x96, 0x68, 0xD2, 0x00, 0x42, 0x2E, 0x47)

// The "new" dialog's offers of an item: the text of its entry and the types of the create-new
// wizards it lists.
struct IovProjectItemNewDialog : public IUnknown {
    // 3: the entry's text as a new system string.
    virtual HRESULT STDMETHODCALLTYPE GetNewDialogText(BSTR* text) = 0;
    // 4: count type identifiers in a task-allocator array (null for count 0); the caller frees it.
    virtual HRESULT STDMETHODCALLTYPE GetNewDialogTypes(GUID** types, ULONG* count) = 0;
};
__CRT_UUID_DECL(IovProjectItemNewDialog, 0x772939ED, 0x761D, 0x4BBB, 0x84, 0xCD, 0xA8, 0x9E, 0x69, 0x74, 0xE7, 0x74)

// The "new" menu's offers of an item: the types of the create-new wizards it lists.
struct IovProjectItemNewMenu : public IUnknown {
    // 3: count type identifiers in a task-allocator array (null for count 0); the caller frees it.
    virtual HRESULT STDMETHODCALLTYPE GetNewMenuTypes(GUID** types, ULONG* count) = 0;
};
__CRT_UUID_DECL(IovProjectItemNewMenu, 0xBBFB5BA0, 0xEB0B, 0x4239, 0x95, 0xE1, 0x93, 0x65, 0xB8, 0x3B, 0x40, 0x06)

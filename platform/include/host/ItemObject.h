#pragma once

// The host's project interfaces that the module's item objects answer: the host asks them of
// the object that stands for one of its project items.
//
// Conventions as in host/Project.h: stdcall methods in the host's vtable order, IIDs through
// __CRT_UUID_DECL; N counts QueryInterface, AddRef and Release as 0, 1 and 2. MethodN stands
// for a slot whose meaning the host keeps to itself.

#include <unknwn.h>
#include <oleauto.h>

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

// An item that offers variable namespaces: such items name the levels of an I/O variable's
// path below its target.
struct IovVariableNamespaceItemUI : public IUnknown {
    // 3: the given object's property bag (its method 25) into out.
    virtual HRESULT STDMETHODCALLTYPE GetObjectPropertyBag(IUnknown* object, IUnknown** out) = 0;
    // 4: count and a task-allocator array of system strings, one per namespace.
    virtual HRESULT STDMETHODCALLTYPE GetVariableNamespaces(ULONG* count, BSTR** namespaces) = 0;
    // 5, 6
    virtual HRESULT STDMETHODCALLTYPE Method5() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method6() = 0;
};
__CRT_UUID_DECL(IovVariableNamespaceItemUI, 0x6B5DD24F, 0x0589, 0x4B9B, 0xAB, 0x82, 0xB6, 0x8E, 0xF4, 0x8D, 0x16, 0xBF)

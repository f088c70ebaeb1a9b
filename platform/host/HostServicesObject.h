#pragma once

#include "HostObject.h"
#include "HostProgramFile.h"
#include "HostPropertyPages.h"
#include "host/HostServices.h"

#include <map>
#include <string>
#include <vector>

class HostProject;

// The bit of the option flag word that says that the host's FPGA support is installed.
inline constexpr ULONG kHostFpgaSupportFlag = 0x2;

// The host services of a project (IovHostServices): items by id, item objects by record, icons
// by image name, and program files and property pages run from scripts (HostProgramScript).
//
// A program file is looked for by its file name in the script folder (the project's folder)
// first, then at the path the module gives (its own program-file folder). A dialog's pages
// are read the same way, unless a page script is set: then it stands for every page. The
// services log every run and every dialog, and keep the last failure's text for the user.
//
// Images are registered by name (AddImage); their icons and the icons made by applying
// overlays belong to the services and live until they are destroyed, so callers never free an
// icon they got here. Names compare without regard to case, as file names do.
//
// The services are a service provider too: asked for the host services, they hand out
// themselves, so that code given the services can reach them as it reaches them from a site.
class HostServicesObject : public IovHostServices, public IovServiceProvider, public HostObjectBase {
public:
    HOST_OBJECT_UNKNOWN()

    // Throws std::bad_alloc.
    static HostComPtr<HostServicesObject> Create(HostProject* project);

    // Registers an image under the name with an icon of its own. Throws std::bad_alloc; a name
    // already there keeps its icon.
    void AddImage(const std::wstring& name);
    // The icon of a registered image, null for an unknown name.
    HICON ImageIcon(const std::wstring& name) const noexcept;
    // The names of the last ApplyIconOverlays call, emptied by ApplyNoIconOverlays.
    const std::vector<std::wstring>& AppliedOverlays() const noexcept { return appliedOverlays_; }
    ULONG OverlayCalls() const noexcept { return overlayCalls_; }
    ULONG NoOverlayCalls() const noexcept { return noOverlayCalls_; }
    // Where program files are looked for first (no trailing separator needed); empty: nowhere.
    void SetScriptFolder(std::wstring folder) noexcept { scriptFolder_ = std::move(folder); }
    // The module whose exported page functions the scripts' `call` lines reach (null: none).
    // The services do not own it: the session that loaded it outlives the project.
    void SetPageModule(HMODULE module) noexcept { pageModule_ = module; }
    HMODULE PageModule() const noexcept { return pageModule_; }
    // Keeps the text of a failure of a program file's run for the user. Throws std::bad_alloc.
    void RecordProgramError(std::wstring error) { lastProgramError_ = std::move(error); }
    // The script of every page of the dialogs to come; empty: each page's own.
    void SetPageScript(std::wstring path) noexcept { pageScript_ = std::move(path); }
    // The file the stand-in reads for the program file at the path.
    std::wstring ScriptPathFor(const std::wstring& path) const;
    const std::vector<HostProgramRun>& ProgramRuns() const noexcept { return programRuns_; }
    const std::vector<HostPageDialog>& PageDialogs() const noexcept { return pageDialogs_; }
    // One line on the last program file or dialog that failed; empty when none did.
    const std::wstring& LastProgramError() const noexcept { return lastProgramError_; }
    // Throws std::bad_alloc.
    void RecordProgramRun(const HostProgramRun& run) { programRuns_.push_back(run); }
    // The option flag word that GetOptionFlags reports; 0 (no FPGA support) at first.
    void SetOptionFlags(ULONG flags) noexcept { optionFlags_ = flags; }
    // The project is closed: items are no longer found.
    void DetachProject() noexcept { project_ = nullptr; }

    HRESULT STDMETHODCALLTYPE Method3() noexcept override;
    HRESULT STDMETHODCALLTYPE Method4() noexcept override;
    HRESULT STDMETHODCALLTYPE Method5() noexcept override;
    HRESULT STDMETHODCALLTYPE Method6() noexcept override;
    HRESULT STDMETHODCALLTYPE Method7() noexcept override;
    // The project item, kHostNotFound with *item null for an unknown id.
    HRESULT STDMETHODCALLTYPE FindItem(GUID itemId, IUnknown** item) noexcept override;
    // As IovProject::FindItemObject.
    HRESULT STDMETHODCALLTYPE FindItemObject(const QXIM* record, IUnknown** object) noexcept override;
    // The program of the script found for the path (see above); the script file's failure
    // (0x80070002 for a missing file) or kHostInvalidProgramFile, with *program null.
    HRESULT STDMETHODCALLTYPE OpenProgramFile(BSTR path, IovProgramFile** program) noexcept override;
    HRESULT STDMETHODCALLTYPE Method11() noexcept override;
    HRESULT STDMETHODCALLTYPE Method12() noexcept override;
    // Runs every page's calls and init-command edits against its bag, in page order, then
    // ApplyPropertyPages over the pages' scripts (their stores after their set lines): S_OK
    // when every page confirms, S_FALSE when one cancels. A page whose script cannot be read
    // fails the dialog with its failure before anything is written; a page whose run fails
    // (RunPageActions) fails it with kHostPageCallFailed, nothing written into the bags.
    // E_POINTER for null arrays, E_INVALIDARG for no pages.
    HRESULT STDMETHODCALLTYPE ShowPropertyPages(BSTR title, ULONG count, BSTR* pagePaths,
                                                IovProjectPropertyBag** bags) noexcept override;
    HRESULT STDMETHODCALLTYPE Method14() noexcept override;
    HRESULT STDMETHODCALLTYPE Method15() noexcept override;
    // The registered image's icon; kHostNotFound, with *icon null, for an unknown name.
    HRESULT STDMETHODCALLTYPE LoadIconFromFile(BSTR imageName, HICON* icon) noexcept override;
    // Every name must be a registered image (E_INVALIDARG otherwise, *icon unchanged); *icon is
    // replaced by a new icon of the services.
    HRESULT STDMETHODCALLTYPE ApplyIconOverlays(ULONG count, BSTR* names, HICON* icon) noexcept override;
    // Leaves *icon as it is: it has no overlays.
    HRESULT STDMETHODCALLTYPE ApplyNoIconOverlays(HICON* icon) noexcept override;
    HRESULT STDMETHODCALLTYPE Method19() noexcept override;
    HRESULT STDMETHODCALLTYPE Method20() noexcept override;
    HRESULT STDMETHODCALLTYPE Method21() noexcept override;
    HRESULT STDMETHODCALLTYPE Method22() noexcept override;
    HRESULT STDMETHODCALLTYPE Method23() noexcept override;
    HRESULT STDMETHODCALLTYPE Method24() noexcept override;
    HRESULT STDMETHODCALLTYPE Method25() noexcept override;
    HRESULT STDMETHODCALLTYPE Method26() noexcept override;
    HRESULT STDMETHODCALLTYPE Method27() noexcept override;
    HRESULT STDMETHODCALLTYPE GetOptionFlags(ULONG* flags) noexcept override;

    // --- IovServiceProvider -------------------------------------------------------------------
    HRESULT STDMETHODCALLTYPE QueryService(REFGUID service, REFIID iid, void** out) noexcept override;

protected:
    explicit HostServicesObject(HostProject* project) noexcept : project_(project) {}
    ~HostServicesObject() override;
    IUnknown* HostQueryInterface(REFIID iid) noexcept;

private:
    struct NoCaseLess {
        bool operator()(const std::wstring& a, const std::wstring& b) const noexcept;
    };

    // A new icon owned by the services. Throws std::bad_alloc.
    HICON MakeIcon();

    // Reads the script for the path, keeping the failure's text. Throws std::bad_alloc.
    HRESULT LoadScript(const std::wstring& path, HostProgramScript& script);

    HostProject* project_;
    std::wstring scriptFolder_;
    ULONG optionFlags_ = 0;
    std::wstring pageScript_;
    HMODULE pageModule_ = nullptr;
    std::vector<HostProgramRun> programRuns_;
    std::vector<HostPageDialog> pageDialogs_;
    std::wstring lastProgramError_;
    std::map<std::wstring, HICON, NoCaseLess> images_;
    std::vector<HICON> ownedIcons_;
    std::vector<std::wstring> appliedOverlays_;
    ULONG overlayCalls_ = 0;
    ULONG noOverlayCalls_ = 0;
};

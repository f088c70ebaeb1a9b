#pragma once

#include "HostObject.h"
#include "HostProgramScript.h"
#include "host/HostServices.h"

#include <map>
#include <string>

class HostServicesObject;

// What one run of a program file was given: its path as the module named it, and every input
// set before Run, by control index.
struct HostProgramRun {
    std::wstring path;
    std::map<ULONG, LONG> numberInputs;
    std::map<ULONG, LONG> inputs;
    std::map<ULONG, std::wstring> textInputs;
};

// An open host program file, run from its script (HostProgramScript): the setters record the
// inputs, Run hands them to the services' log of runs and makes the scripted outputs readable,
// Close ends it. After Close every method answers E_UNEXPECTED.
class HostProgramFile : public IovProgramFile, public HostObjectBase {
public:
    HOST_OBJECT_UNKNOWN()

    // Throws std::bad_alloc.
    static HostComPtr<HostProgramFile> Create(HostServicesObject* services, std::wstring path,
                                              HostProgramScript script);

    const HostProgramRun& Inputs() const noexcept { return run_; }
    bool IsClosed() const noexcept { return closed_; }

    HRESULT STDMETHODCALLTYPE Close() noexcept override;
    HRESULT STDMETHODCALLTYPE Method4() noexcept override;
    HRESULT STDMETHODCALLTYPE Method5() noexcept override;
    // The scripted output; E_UNEXPECTED before Run, kHostNotFound (value 0) for an index the
    // script does not give, E_POINTER for a null value.
    HRESULT STDMETHODCALLTYPE GetNumberOutput(ULONG index, ULONG* value) noexcept override;
    HRESULT STDMETHODCALLTYPE Method7() noexcept override;
    HRESULT STDMETHODCALLTYPE Method8() noexcept override;
    HRESULT STDMETHODCALLTYPE Method9() noexcept override;
    HRESULT STDMETHODCALLTYPE Method10() noexcept override;
    HRESULT STDMETHODCALLTYPE Method11() noexcept override;
    HRESULT STDMETHODCALLTYPE SetNumberInput(ULONG index, LONG value) noexcept override;
    HRESULT STDMETHODCALLTYPE Method13() noexcept override;
    HRESULT STDMETHODCALLTYPE SetInput(ULONG index, LONG value) noexcept override;
    // E_POINTER for a null text, E_INVALIDARG for flags other than 0.
    HRESULT STDMETHODCALLTYPE SetTextInput(ULONG index, LPCWSTR text, ULONG flags) noexcept override;
    HRESULT STDMETHODCALLTYPE Method16() noexcept override;
    HRESULT STDMETHODCALLTYPE Method17() noexcept override;
    HRESULT STDMETHODCALLTYPE Method18() noexcept override;
    HRESULT STDMETHODCALLTYPE Method19() noexcept override;
    // S_OK; a program may run more than once, each run logged with the inputs of that moment.
    // Its calls run as a page's do, without a bag: a failed run answers kHostPageCallFailed,
    // its text kept by the services, and does not make the outputs readable.
    HRESULT STDMETHODCALLTYPE Run() noexcept override;

protected:
    HostProgramFile(HostServicesObject* services, std::wstring path, HostProgramScript script);
    ~HostProgramFile() override;
    IUnknown* HostQueryInterface(REFIID iid) noexcept;

private:
    HostComPtr<HostServicesObject> services_;
    HostProgramScript script_;
    HostProgramRun run_;
    bool ran_ = false;
    bool closed_ = false;
};

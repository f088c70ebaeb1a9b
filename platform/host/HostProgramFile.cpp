/*
 * Plays back a scripted program: inputs are stored by control index, Run logs them with the
 * services and then performs the script's calls, and the outputs come from the script's own table,
 * not from any computation on the inputs. The expected order is Create, setters, Run,
 * GetNumberOutput, Close. Two flags steer the answers: ran_ opens the outputs after a successful
 * run, and closed_ shuts the object for good.
 */
#include "HostProgramFile.h"

#include "HostGuard.h"
#include "HostPageRun.h"
#include "HostResults.h"
#include "HostServicesObject.h"

#include <utility>

HostComPtr<HostProgramFile> HostProgramFile::Create(HostServicesObject* services, std::wstring path,
                                                    HostProgramScript script) {
    return HostObject<HostProgramFile>::Create(services, std::move(path), std::move(script));
}

HostProgramFile::HostProgramFile(HostServicesObject* services, std::wstring path, HostProgramScript script)
    : services_(services), script_(std::move(script)) {
    run_.path = std::move(path);
}

HostProgramFile::~HostProgramFile() = default;

IUnknown* HostProgramFile::HostQueryInterface(REFIID iid) noexcept {
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, __uuidof(IovProgramFile))) {
        return static_cast<IovProgramFile*>(this);
    }
    return nullptr;
}

HRESULT STDMETHODCALLTYPE HostProgramFile::Close() noexcept {
    if (closed_) {
        return E_UNEXPECTED;
    }
    // Nothing is released here; the flag alone makes later setters, runs and output reads refuse,
    // and a second Close fail.
    closed_ = true;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE HostProgramFile::GetNumberOutput(ULONG index, ULONG* value) noexcept {
    if (value == nullptr) {
        return E_POINTER;
    }
    *value = 0;
    // The value is zeroed before this test, so a caller that ignores the failure reads 0 and not a
    // stale number.
    if (closed_ || !ran_) {
        return E_UNEXPECTED;
    }
    const auto found = script_.outputs.find(index);
    if (found == script_.outputs.end()) {
        return kHostNotFound;
    }
    *value = found->second;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE HostProgramFile::SetNumberInput(ULONG index, LONG value) noexcept try {
    if (closed_) {
        return E_UNEXPECTED;
    }
    // A repeated index overwrites, so the last value set before Run is the one logged. The map may
    // allocate, hence the catch around the body.
    run_.numberInputs[index] = value;
    return S_OK;
} HOST_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE HostProgramFile::SetInput(ULONG index, LONG value) noexcept try {
    if (closed_) {
        return E_UNEXPECTED;
    }
    // A map of its own: index 2 can hold one value here and another in numberInputs.
    run_.inputs[index] = value;
    return S_OK;
} HOST_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE HostProgramFile::SetTextInput(ULONG index, LPCWSTR text, ULONG flags) noexcept try {
    if (closed_) {
        return E_UNEXPECTED;
    }
    if (text == nullptr) {
        return E_POINTER;
    }
    if (flags != 0) {
        return E_INVALIDARG;
    }
    run_.textInputs[index] = text;
    return S_OK;
} HOST_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE HostProgramFile::Run() noexcept try {
    if (closed_) {
        return E_UNEXPECTED;
    }
    // Logged before the calls start, so a run that fails below still leaves its record. The inputs
    // are not cleared and carry over to the next run.
    services_->RecordProgramRun(run_);
    // A program has no bag of its own: a call that needs the item fails the run.
    HostPageStores stores;
    std::wstring error;
    const HRESULT ran = RunPageActions(script_, nullptr, services_->PageModule(), stores, error);
    if (FAILED(ran)) {
        services_->RecordProgramError(std::move(error));
        return ran;
    }
    // Not reset anywhere, so the outputs stay readable after one good run even if a later one
    // fails.
    ran_ = true;
    return S_OK;
} HOST_CATCH_RETURN()

// Slots whose meaning the host keeps to itself.
HRESULT STDMETHODCALLTYPE HostProgramFile::Method4() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostProgramFile::Method5() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostProgramFile::Method7() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostProgramFile::Method8() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostProgramFile::Method9() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostProgramFile::Method10() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostProgramFile::Method11() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostProgramFile::Method13() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostProgramFile::Method16() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostProgramFile::Method17() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostProgramFile::Method18() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostProgramFile::Method19() noexcept { return E_NOTIMPL; }

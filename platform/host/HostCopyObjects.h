#pragma once

#include "HostObject.h"
#include "HostProjectItem.h"
#include "host/CopyFramework.h"
#include "host/HostQXIM.h"
#include "host/ProviderFramework.h"

#include <memory>
#include <string>
#include <vector>

// The host's side of the copy framework as the discovery dialog and the deployment use it: the
// copy source of a run, the sinks that record what an expert registers, what a copier describes
// and what its checks report, and the enumerator of the records the user chose.

// The experts a provider's factory hands out (count, one id and one expert each), released and
// freed with the holder.
struct HostHandedExperts {
    HostHandedExperts() = default;
    HostHandedExperts(const HostHandedExperts&) = delete;
    HostHandedExperts& operator=(const HostHandedExperts&) = delete;
    ~HostHandedExperts();

    ULONG count = 0;
    GUID* ids = nullptr;
    IUnknown** experts = nullptr;
};

// The copy source: hands the copier the item under which the run happens.
class HostCopySource : public IpcCopySource, public HostObjectBase {
public:
    HOST_OBJECT_UNKNOWN()

    // Throws std::bad_alloc.
    static HostComPtr<HostCopySource> Create(HostProjectItem* item);

    // The item with a reference; E_POINTER for a null out.
    HRESULT STDMETHODCALLTYPE GetSourceItem(IovProjectItem** item) noexcept override;

protected:
    explicit HostCopySource(HostProjectItem* item) noexcept : item_(item) {}
    IUnknown* HostQueryInterface(REFIID iid) noexcept;

private:
    HostComPtr<HostProjectItem> item_;
};

// One expert's registration, as the expert sink heard it.
struct HostExpertRegistration {
    GUID provider{};
    GUID category{};
    std::wstring description;
    HICON icon = nullptr;
    std::wstring further;
};

// Records the item types and the expert registrations, in order; every call answers S_OK.
class HostRegistrationRecorder : public IpcTypeSink, public IpcExpertSink, public HostObjectBase {
public:
    HOST_OBJECT_UNKNOWN()

    // Throws std::bad_alloc.
    static HostComPtr<HostRegistrationRecorder> Create();

    const std::vector<GUID>& Types() const noexcept { return types_; }
    const std::vector<HostExpertRegistration>& Experts() const noexcept { return experts_; }

    HRESULT STDMETHODCALLTYPE TypeSinkMethod3() noexcept override;
    HRESULT STDMETHODCALLTYPE TypeSinkMethod4() noexcept override;
    HRESULT STDMETHODCALLTYPE TypeSinkMethod5() noexcept override;
    HRESULT STDMETHODCALLTYPE RegisterType(GUID type) noexcept override;
    // A null text is kept as an empty one.
    HRESULT STDMETHODCALLTYPE RegisterExpert(GUID provider, GUID category, LPCWSTR description, HICON icon,
                                             LPCWSTR further) noexcept override;

protected:
    HostRegistrationRecorder() = default;
    IUnknown* HostQueryInterface(REFIID iid) noexcept;

private:
    std::vector<GUID> types_;
    std::vector<HostExpertRegistration> experts_;
};

// One record description, as the description sink heard it.
struct HostRecordDescription {
    std::wstring label;
    HICON icon = nullptr;
    GUID parentId{};
    GUID parentType{};
    ULONG reserved = 0;
    ULONG flags = 0;
};

// Records the descriptions, in order; every call answers S_OK (E_POINTER for a null label or
// parent, recording nothing).
class HostDescriptionRecorder : public IpcDescriptionSink, public HostObjectBase {
public:
    HOST_OBJECT_UNKNOWN()

    // Throws std::bad_alloc.
    static HostComPtr<HostDescriptionRecorder> Create();

    const std::vector<HostRecordDescription>& Descriptions() const noexcept { return descriptions_; }

    HRESULT STDMETHODCALLTYPE DescribeRecord(LPCWSTR label, HICON icon, const QXIM* parent, ULONG reserved,
                                             ULONG flags) noexcept override;

protected:
    HostDescriptionRecorder() = default;
    IUnknown* HostQueryInterface(REFIID iid) noexcept;

private:
    std::vector<HostRecordDescription> descriptions_;
};

// Records the conflicts that checks report, each with a reference of its own, in order; E_POINTER
// for a null conflict.
class HostCheckRecorder : public IpcCheckSink, public HostObjectBase {
public:
    HOST_OBJECT_UNKNOWN()

    // Throws std::bad_alloc.
    static HostComPtr<HostCheckRecorder> Create();

    const std::vector<HostComPtr<IpcConflict>>& Conflicts() const noexcept { return conflicts_; }

    HRESULT STDMETHODCALLTYPE ReportConflict(IpcConflict* conflict) noexcept override;

protected:
    HostCheckRecorder() = default;
    IUnknown* HostQueryInterface(REFIID iid) noexcept;

private:
    std::vector<HostComPtr<IpcConflict>> conflicts_;
};

// The host's enumerator of identity records (IEnumQXIM), over records it shares with its clones:
// Next deep-copies into the caller's blank records; S_OK when count records were copied, else
// S_FALSE.
class HostEnumRecords : public IEnumQXIM, public HostObjectBase {
public:
    HOST_OBJECT_UNKNOWN()

    // Deep copies of the records. Throws std::bad_alloc.
    static HostComPtr<HostEnumRecords> Create(const std::vector<const HostQXIM*>& records);

    HRESULT STDMETHODCALLTYPE Next(ULONG count, QXIM* records, ULONG* fetched) noexcept override;
    HRESULT STDMETHODCALLTYPE Skip(ULONG count) noexcept override;
    HRESULT STDMETHODCALLTYPE Reset() noexcept override;
    HRESULT STDMETHODCALLTYPE Clone(IEnumQXIM** clone) noexcept override;

protected:
    struct Records;
    explicit HostEnumRecords(std::shared_ptr<Records> records) noexcept : records_(std::move(records)) {}
    IUnknown* HostQueryInterface(REFIID iid) noexcept;

private:
    std::shared_ptr<Records> records_;
    size_t position_ = 0;
};

/*
 * Runs the provider's deployment experts for one target: building an assembly, uploading a
 * deployed one, or comparing it with the project. Each operation asks the provider for its
 * experts, makes a context object that stands for the host's side, and lets MakeCopier turn each
 * expert into a copier with a list of records. Build and Compare first describe and check the
 * records and then call CopyItems; Upload calls CopyItems at once. Labels from the describing step
 * collect in descriptions_, which Build and Compare clear at their start. Failures come back as a
 * result together with one line in error.
 */
#include "HostDeployment.h"

#include "HostGuard.h"
#include "HostBuildContext.h"
#include "HostCopyObjects.h"
#include "HostDeployedContext.h"
#include "HostDiffService.h"
#include "HostItemPath.h"
#include "HostItemRecord.h"
#include "HostProject.h"
#include "HostResultText.h"
#include "host/ProjectProvider.h"

#include <objbase.h>

namespace {

// The provider's deployment, or E_NOINTERFACE with a line.
HRESULT QueryDeployment(IzrProvider& provider, HostComPtr<IovAssemblyDeployment>& deployment, std::wstring& error) {
    // Whatever the provider answers, the caller gets E_NOINTERFACE, so a missing interface and a
    // failing query look alike.
    if (FAILED(provider.QueryInterface(__uuidof(IovAssemblyDeployment), reinterpret_cast<void**>(deployment.Receive())))) {
        error = L"the provider does not deploy";
        return E_NOINTERFACE;
    }
    return S_OK;
}

using CreateExperts = HRESULT (STDMETHODCALLTYPE IovAssemblyDeployment::*)(ULONG*, GUID**, IUnknown***);

// The experts of one operation ("build", "upload", "compare"); the provider's failure with a line.
HRESULT ListExperts(IovAssemblyDeployment& deployment, CreateExperts create, const wchar_t* operation,
                    HostHandedExperts& experts, std::wstring& error) {
    // create selects which of the provider's methods is called, so the three operations share one
    // error path; operation serves only the text, as in "the provider has no upload experts: ...".
    const HRESULT listed = (deployment.*create)(&experts.count, &experts.ids, &experts.experts);
    if (FAILED(listed)) {
        error = std::wstring(L"the provider has no ") + operation + L" experts: " + HostResultText(listed);
    }
    return listed;
}

// The copier of one expert over the host object, after the expert registered, and the records
// it lists.
HRESULT MakeCopier(IUnknown* expertObject, IUnknown* hostObject, HostComPtr<IpcCopier3>& copier,
                   HostComPtr<IEnumQXIM>& items, std::wstring& error) {
    // The steps build on one another: the expert is queried, registers its types, makes the copier
    // over hostObject, and the copier lists its items. The first step that fails ends the chain
    // with its own line in error.
    HostComPtr<IpcExpert3> expert;
    if (expertObject == nullptr ||
        FAILED(expertObject->QueryInterface(__uuidof(IpcExpert3), reinterpret_cast<void**>(expert.Receive())))) {
        error = L"the provider's deployment expert is no copy-framework expert";
        return E_NOINTERFACE;
    }
    HostComPtr<HostRegistrationRecorder> registration = HostRegistrationRecorder::Create();
    const HRESULT registered = expert->RegisterTypes(registration.Get(), 0, registration.Get());
    if (FAILED(registered)) {
        error = L"the deployment expert does not register: " + HostResultText(registered);
        return registered;
    }
    void* second = nullptr;
    const HRESULT made = expert->CreateCopier(hostObject, 0, copier.Receive(), &second);
    // A success code with no copier would slip past callers that test FAILED, so it is turned into
    // E_FAIL. The enumerator below is treated the same way.
    if (FAILED(made) || !copier) {
        error = L"the deployment expert makes no copier: " + HostResultText(made);
        return FAILED(made) ? made : E_FAIL;
    }
    const HRESULT enumerated = copier->EnumItems(items.Receive());
    if (FAILED(enumerated) || !items) {
        error = L"the copier lists no items: " + HostResultText(enumerated);
        return FAILED(enumerated) ? enumerated : E_FAIL;
    }
    return S_OK;
}

// The item and the message of a conflict; the first failure of reading them. Throws
// std::bad_alloc.
HRESULT ReadConflict(IpcConflict& conflict, GUID& itemId, std::wstring& message) {
    HostItemRecord record;
    BSTR text = nullptr;
    HRESULT read = conflict.GetItem(record.Get());
    // The description is asked for only once the item was read, so read keeps the first failure.
    if (SUCCEEDED(read)) {
        read = conflict.GetDescription(&text);
    }
    // A null text must not reach the string constructor, so it becomes an empty message. The
    // outputs are filled even on failure; callers look at the result first.
    message = text != nullptr ? std::wstring(text, ::SysStringLen(text)) : std::wstring();
    ::SysFreeString(text);
    itemId = record.Record().id;
    return read;
}

} // namespace

HRESULT HostDeployment::Build(HostProjectItem& target, HostComPtr<DeploymentAssembly>& assembly,
                              std::vector<HostDeployFinding>& conflicts, std::wstring& error) try {
    // The outputs are emptied before anything can fail, so a caller never takes an earlier run's
    // assembly or conflicts for this one's.
    assembly.Reset();
    conflicts.clear();
    descriptions_.clear();
    HostComPtr<IovAssemblyDeployment> deployment;
    HostHandedExperts experts;
    if (const HRESULT found = QueryDeployment(provider_, deployment, error); FAILED(found)) {
        return found;
    }
    if (const HRESULT listed =
            ListExperts(*deployment.Get(), &IovAssemblyDeployment::CreateBuilderExperts, L"build", experts, error);
        FAILED(listed)) {
        return listed;
    }
    // The new assembly stays in this local until the end. A failed or conflicting build leaves the
    // caller's pointer null, even if some experts have already written into it.
    HostComPtr<DeploymentAssembly> built;
    if (const HRESULT created = framework_.CreateAssembly(built); FAILED(created)) {
        error = L"the deployment framework makes no assembly: " + HostResultText(created);
        return created;
    }
    // One context, holding the target and the new assembly, serves all the experts, so their
    // copiers work towards the same assembly.
    HostComPtr<HostBuildContext> context = HostBuildContext::Create(target, built.Get());
    std::vector<HostComPtr<IpcCopier3>> copiers;
    std::vector<HostComPtr<IEnumQXIM>> records;
    // One recorder gathers the conflicts of all experts. That is why the work is split into two
    // loops: every record of every expert is checked before the first CopyItems.
    HostComPtr<HostCheckRecorder> checks = HostCheckRecorder::Create();
    for (ULONG i = 0; i < experts.count; ++i) {
        HostComPtr<IpcCopier3> copier;
        HostComPtr<IEnumQXIM> items;
        if (const HRESULT made = MakeCopier(experts.experts[i], static_cast<AssemblyBuildContext*>(context.Get()),
                                            copier, items, error);
            FAILED(made)) {
            return made;
        }
        for (;;) {
            HostItemRecord record;
            ULONG fetched = 0;
            // Records are fetched one at a time. Any answer but S_OK with exactly one record ends
            // the list, so a failing enumerator ends it just as the last record does.
            if (items->Next(1, record.Get(), &fetched) != S_OK || fetched != 1) {
                break;
            }
            HostComPtr<HostDescriptionRecorder> description = HostDescriptionRecorder::Create();
            // A label is only for display: if describing fails or gives nothing, the record is
            // still checked. Of several descriptions the first one counts.
            if (SUCCEEDED(copier->DescribeItem(record.Get(), description.Get())) &&
                !description->Descriptions().empty()) {
                descriptions_.push_back(description->Descriptions().front().label);
            }
            // A failing result means that the check itself could not be done and stops the build.
            // A problem found in the item goes into checks instead, and the loop carries on.
            if (const HRESULT checked = copier->CheckItem(record.Get(), checks.Get()); FAILED(checked)) {
                // The line starts with the item's path, or with "an item" if the record's id is
                // not in the project.
                const HostProjectItem* const item = project_.FindItemById(record.Record().id);
                error = (item != nullptr ? ItemPathOf(*item) : std::wstring(L"an item")) +
                        L": the check fails: " + HostResultText(checked);
                return checked;
            }
        }
        // Copier and records are added together, so the same index in both lists belongs to one
        // expert.
        copiers.push_back(copier);
        records.push_back(items);
    }
    if (!checks->Conflicts().empty()) {
        for (const HostComPtr<IpcConflict>& conflict : checks->Conflicts()) {
            GUID itemId{};
            std::wstring message;
            // A conflict shown without its item or its message would look like another one.
            if (const HRESULT read = ReadConflict(*conflict.Get(), itemId, message); FAILED(read)) {
                // The conflicts already read are dropped too, so the caller gets either the full
                // list or none.
                conflicts.clear();
                error = L"a conflict cannot be read: " + HostResultText(read);
                return read;
            }
            const HostProjectItem* const item = project_.FindItemById(itemId);
            // A conflict about something outside the project is still reported, with an empty path
            // and its message.
            conflicts.push_back({item != nullptr ? ItemPathOf(*item) : std::wstring(), message});
        }
        // S_FALSE is a success code, so SUCCEEDED alone does not tell a finished build from a
        // refused one; callers have to compare with S_OK or look at conflicts. Nothing has been
        // copied at this point.
        return S_FALSE;
    }
    for (size_t i = 0; i < copiers.size(); ++i) {
        // The conflict list is null because any conflict has already ended the build above.
        if (const HRESULT copied = copiers[i]->CopyItems(records[i].Get(), nullptr, 0, 0, 0); FAILED(copied)) {
            error = L"the items cannot be written: " + HostResultText(copied);
            return copied;
        }
    }
    // Only now, with every expert's items written, does the caller get the assembly.
    assembly = built;
    return S_OK;
} HOST_CATCH_REPORT(target.Name() + L": the build", error)

HRESULT HostDeployment::Upload(HostProjectItem& target, DeploymentAssembly& deployed, std::wstring& error) try {
    HostComPtr<IovAssemblyDeployment> deployment;
    HostHandedExperts experts;
    if (const HRESULT found = QueryDeployment(provider_, deployment, error); FAILED(found)) {
        return found;
    }
    if (const HRESULT listed =
            ListExperts(*deployment.Get(), &IovAssemblyDeployment::CreateUploadExperts, L"upload", experts, error);
        FAILED(listed)) {
        return listed;
    }
    // With DeployedRecords the copiers are offered the entries of the deployed assembly, not the
    // project's items, so the upload follows what was built even if the project has changed since.
    HostComPtr<HostDeployedContext> context =
        HostDeployedContext::Create(target, deployed, HostDeployedContext::Listing::DeployedRecords);
    for (ULONG i = 0; i < experts.count; ++i) {
        HostComPtr<IpcCopier3> copier;
        HostComPtr<IEnumQXIM> items;
        // The context derives from two COM interfaces, so the cast names the one through which it
        // is passed as IUnknown.
        if (const HRESULT made = MakeCopier(experts.experts[i], static_cast<DeployedAssemblyContext*>(context.Get()),
                                            copier, items, error);
            FAILED(made)) {
            return made;
        }
        // Upload is stricter than Build: anything but S_OK counts as failed. An S_FALSE is
        // reported in error and returned as E_FAIL, so that callers testing FAILED notice it.
        // Experts run one after another, and what earlier ones uploaded is not taken back here.
        if (const HRESULT copied = copier->CopyItems(items.Get(), nullptr, 0, 0, 0); copied != S_OK) {
            error = L"the upload fails: " + HostResultText(copied);
            return FAILED(copied) ? copied : E_FAIL;
        }
    }
    return S_OK;
} HOST_CATCH_REPORT(target.Name() + L": the upload", error)

namespace {

// The site offers the diff service for as long as the compare runs.
class DiffServiceScope {
public:
    // The constructor sets the project's diff service and the destructor clears it, so early
    // returns and exceptions withdraw it as well. The destructor sets null and does not restore an
    // earlier service, so two scopes on one project must not be nested.
    DiffServiceScope(HostProject& project, HostDiffService* service) noexcept : project_(project) {
        project_.SetDeploymentDiffService(static_cast<DeploymentDiffService*>(service));
    }
    ~DiffServiceScope() { project_.SetDeploymentDiffService(nullptr); }
    DiffServiceScope(const DiffServiceScope&) = delete;
    DiffServiceScope& operator=(const DiffServiceScope&) = delete;

private:
    HostProject& project_;
};

// Method 14 gives "context method 14"; the number is the one that HostDeployedContext recorded for
// the call.
std::wstring ResolutionName(int method) {
    return L"context method " + std::to_wstring(method);
}

} // namespace

HRESULT HostDeployment::Compare(HostProjectItem& target, DeploymentAssembly& deployed, const std::wstring& resolution,
                                std::vector<HostDeployFinding>& differences,
                                std::vector<HostDeployFinding>& resolutions, std::wstring& error) try {
    differences.clear();
    resolutions.clear();
    descriptions_.clear();
    // The label of each record described, for the items that only the deployment has.
    std::vector<std::pair<GUID, std::wstring>> labels;
    // An id is looked up in the project first, then among the labels, and gives an empty text if
    // neither knows it. labels is captured by reference, so the labels added while the experts run
    // are found as well.
    const auto pathOf = [this, &labels](const GUID& id) {
        if (const HostProjectItem* const item = project_.FindItemById(id)) {
            return ItemPathOf(*item);
        }
        for (const auto& [labelled, label] : labels) {
            if (IsEqualGUID(labelled, id)) {
                return label;
            }
        }
        return std::wstring();
    };
    HostComPtr<IovAssemblyDeployment> deployment;
    HostHandedExperts experts;
    if (const HRESULT found = QueryDeployment(provider_, deployment, error); FAILED(found)) {
        return found;
    }
    // The refresh comes before the experts are listed and before any record is read, so the
    // compare sees the provider's updated data. If it fails, nothing is compared.
    if (const HRESULT refreshed = deployment->RefreshBeforeDeploy(); FAILED(refreshed)) {
        error = L"the provider cannot bring its chassis data up to date: " + HostResultText(refreshed);
        return refreshed;
    }
    if (const HRESULT listed =
            ListExperts(*deployment.Get(), &IovAssemblyDeployment::CreateDiffExperts, L"compare", experts, error);
        FAILED(listed)) {
        return listed;
    }
    HostComPtr<HostDiffService> service = HostDiffService::Create(project_);
    // service is declared before scope and so is released after it: the project's pointer is
    // cleared while the service is still held here.
    DiffServiceScope scope(project_, service.Get());
    // With ProjectRecords the context lists the project's items below the target. Entries that
    // exist only in the deployment have to be found through the path list.
    HostComPtr<HostDeployedContext> context =
        HostDeployedContext::Create(target, deployed, HostDeployedContext::Listing::ProjectRecords);
    for (ULONG i = 0; i < experts.count; ++i) {
        HostComPtr<IpcCopier3> copier;
        HostComPtr<IEnumQXIM> items;
        if (const HRESULT made = MakeCopier(experts.experts[i], static_cast<DeployedAssemblyContext*>(context.Get()),
                                            copier, items, error);
            FAILED(made)) {
            return made;
        }
        // Unlike in Build, each expert has its own recorder, so the conflicts passed to its
        // CopyItems are those of its own records only.
        HostComPtr<HostCheckRecorder> checks = HostCheckRecorder::Create();
        for (;;) {
            HostItemRecord record;
            ULONG fetched = 0;
            if (items->Next(1, record.Get(), &fetched) != S_OK || fetched != 1) {
                break;
            }
            HostComPtr<HostDescriptionRecorder> description = HostDescriptionRecorder::Create();
            if (SUCCEEDED(copier->DescribeItem(record.Get(), description.Get())) &&
                !description->Descriptions().empty()) {
                // The label is kept under the record's id because a deployed entry's id means
                // nothing to the project; pathOf then has a text to show for it.
                labels.emplace_back(record.Record().id, description->Descriptions().front().label);
                descriptions_.push_back(description->Descriptions().front().label);
            }
            if (const HRESULT compared = copier->CheckItem(record.Get(), checks.Get()); FAILED(compared)) {
                error = L"the compare fails: " + HostResultText(compared);
                return compared;
            }
        }
        // The differences are read after the whole check loop, when the labels of all this
        // expert's described records are known.
        for (const HostComPtr<IpcConflict>& conflict : checks->Conflicts()) {
            GUID itemId{};
            std::wstring message;
            // A difference shown without its item or its message would look like another one.
            if (const HRESULT read = ReadConflict(*conflict.Get(), itemId, message); FAILED(read)) {
                error = L"a difference cannot be read: " + HostResultText(read);
                return read;
            }
            differences.push_back({pathOf(itemId), message});
        }
        // The same resolution is chosen for every conflict the service made. This has to come
        // before CopyItems, which is where the chosen resolutions are applied.
        for (const HostComPtr<HostDiffConflict>& made : service->Made()) {
            made->Choose(resolution);
        }
        HostComPtr<HostConflictList> conflicts = HostConflictList::Create(checks->Conflicts());
        // Here CopyItems gets the conflict list. The copier answers by calling the context's
        // ApplyResolution methods, and those calls are what Resolutions() returns below.
        if (const HRESULT applied = copier->CopyItems(items.Get(), conflicts.Get(), 0, 0, 0); FAILED(applied)) {
            error = L"the resolutions cannot be applied: " + HostResultText(applied);
            return applied;
        }
    }
    // The context is shared by all experts, so its resolutions are read once after the last of
    // them, in the order in which they were applied.
    for (const HostDeployedContext::Resolution& applied : context->Resolutions()) {
        resolutions.push_back({pathOf(applied.itemId), ResolutionName(applied.method)});
    }
    // Differences do not change the result: S_OK means that the compare ran to its end, and an
    // empty differences list that it reported none.
    return S_OK;
} HOST_CATCH_REPORT(target.Name() + L": the compare", error)

// The project check: the project is loaded, and a chassis of a model that is no longer
// supported is reported.

#include "provider/COVProvider.h"

#include "framework/BoundaryGuard.h"
#include "framework/CqxBSTR.h"
#include "provider/CProviderHelper.h"
#include "provider/ItemTypes.h"
#include "provider/PropertyHelpers.h"

#include <host/Project.h>

#include <functional>

namespace qx::ecat::configurator::ov {
namespace {

constexpr std::uint32_t kUnsupportedChassisModel = 7321;
const wchar_t kUnsupportedChassisTitle[] = L"Unsupported Brevakon chassis found in project";
const wchar_t kUnsupportedChassisText[] = L"The QX-7321 is no longer supported in Orvana";

// Calls visit with each child of the enumerator and its identity until visit answers true;
// answers whether it did.
bool FindChild(IovEnumProjectItem* children, const std::function<bool(IovProjectItem&, const QXIM&)>& visit) {
    if (children == nullptr) {
        return false;
    }
    for (;;) {
        // Declared inside the loop so that each child's reference is dropped before the next child
        // is fetched.
        CqxComPtr<IovProjectItem> child;
        ULONG fetched = 0;
        // The end of the enumeration and a failing enumerator look the same here: both end the
        // walk with "not found".
        if (children->Next(1, child.Receive(), &fetched) != S_OK || !child) {
            return false;
        }
        QXIM identity;
        // A child whose identity cannot be read is skipped without a visit, and the walk goes on
        // with its next sibling.
        if (child->GetQXIM(&identity) == S_OK && visit(*child.Get(), identity)) {
            return true;
        }
    }
}

// An item whose children cannot be enumerated counts as having no match.
bool HasChildMatching(IovProjectItem& item, const std::function<bool(IovProjectItem&, const QXIM&)>& visit) {
    CqxComPtr<IovEnumProjectItem> children;
    return item.EnumChildren(children.Receive()) == S_OK && FindChild(children.Get(), visit);
}

bool IsUnsupportedChassis(IovProjectItem& item) noexcept {
    std::uint32_t productCode = 0;
    // A product code that cannot be read counts as supported, so an item without one never raises
    // the report.
    return ReadSlaveProductCode(&item, &productCode) == S_OK && productCode == kUnsupportedChassisModel;
}

// Whether a master of a real-time target of the project holds an unsupported chassis.
bool HoldsUnsupportedChassis(IovProject& project, const CProviderHelper& helper) {
    CqxComPtr<IovEnumProjectItem> targets;
    if (project.EnumTopLevelItems(targets.Receive()) != S_OK) {
        return false;
    }
    // The search goes down exactly three levels: target, master, slave. The first two are filtered
    // by item type, the third only by product code. A hit returns true through all three walks, so
    // the search stops at the first one and the number of such chassis is not known.
    return FindChild(targets.Get(), [&helper](IovProjectItem& target, const QXIM& targetIdentity) {
        return helper.IsTargetType(targetIdentity.type) &&
               HasChildMatching(target, [](IovProjectItem& master, const QXIM& masterIdentity) {
                   return IsECATMasterType(&masterIdentity.type) &&
                          HasChildMatching(master, [](IovProjectItem& slave, const QXIM&) {
                              return IsUnsupportedChassis(slave);
                          });
               });
    });
}

} // namespace

// The answer is that of LoadProject unless the report itself fails. A project with nothing to
// report leaves the count at 0 and both arrays null, so callers must go by the count and not by
// the HRESULT.
HRESULT STDMETHODCALLTYPE COVProvider::ValidateProject(IUnknown* project, ULONG* count, BSTR** titles,
                                                       BSTR** texts) noexcept try {
    if (count == nullptr || titles == nullptr || texts == nullptr) {
        return E_POINTER;
    }
    *count = 0;
    *titles = nullptr;
    *texts = nullptr;
    // Loading comes before the check, and a load that fails is answered at once without searching
    // for chassis. Success codes other than S_OK are kept for the final return.
    const HRESULT loaded = LoadProject(project);
    if (FAILED(loaded)) {
        return loaded;
    }
    CqxComPtr<IovProject> site;
    // A project object that does not offer IovProject is treated like one without findings.
    if (site.QueryFrom(project) != S_OK || !HoldsUnsupportedChassis(*site.Get(), *helper_)) {
        return loaded;
    }
    // The arrays stay with these locals until both strings exist. Each out-of-memory return
    // therefore leaves the caller with a count of 0 and two null arrays, never with a title that
    // lacks its text.
    UniqueBstrArray titleArray;
    UniqueBstrArray textArray;
    if (!titleArray.TryAllocate(1) || !textArray.TryAllocate(1)) {
        return E_OUTOFMEMORY;
    }
    titleArray[0] = ::SysAllocString(kUnsupportedChassisTitle);
    textArray[0] = ::SysAllocString(kUnsupportedChassisText);
    if (titleArray[0] == nullptr || textArray[0] == nullptr) {
        return E_OUTOFMEMORY;
    }
    // The interface has one count for both arrays. The titles' Detach fills it and the texts'
    // length goes into this local, which is right only while both arrays are allocated with the
    // same size.
    ULONG textCount = 0;
    titleArray.Detach(titles, count);
    textArray.Detach(texts, &textCount);
    return loaded;
} QX_CATCH_RETURN()

} // namespace qx::ecat::configurator::ov

#pragma once

#include "framework/CqxComPtr.h"
#include "framework/CzrProvider.h"
#include "framework/QXIM.h"
#include "provider/IovItemTypeAttributesImpl.h"

#include <host/Project.h>
#include <host/ProjectProvider.h>

#include <vector>

namespace qx::ecat::configurator::logic {
class CCommonLogicItem;
class CModuleLogicItem;
class CSlaveLogicItem;
}

namespace qx::ecat::configurator::ov {

class CProviderHelper;

// The module's face toward the host: the provider framework's operations answered from the
// item-type registry, and the host's project-provider interfaces through which it is attached
// to a project and asked about the project's EtherCAT items.
//
// Created as CQXComObject<COVProvider> by the host entry; reference counts are interlocked and
// there is no object lock: the host calls one provider from its own thread.
class COVProvider : public CzrProvider,
                    public IovProjectProvider2,
                    public IovChildValidator,
                    public IovDiscoveryExpertFactory,
                    public IovDependencyProvider,
                    public IovDeploymentExpertFactory,
                    public IovAssemblyDeployment,
                    public IovScannedIOProvider,
                    public IovItemTypeAttributesImpl<COVProvider>,
                    public IovIOScanRequirements {
public:
    // IovDeploymentExpertFactory has no row: the host reaches that part only through the copy
    // framework, never by a query.
    QX_BEGIN_INTERFACE_MAP(COVProvider, IovProjectProvider2)
    QX_INTERFACE_ENTRY(IovProjectProvider)
    QX_INTERFACE_ENTRY(IovDependencyProvider)
    QX_INTERFACE_ENTRY(IovScannedIOProvider)
    QX_INTERFACE_ENTRY(IovItemTypeAttributes)
    QX_INTERFACE_ENTRY(IovChildValidator)
    QX_INTERFACE_ENTRY(IovAssemblyDeployment)
    QX_INTERFACE_ENTRY(IovDiscoveryExpertFactory)
    QX_INTERFACE_ENTRY(IovIOScanRequirements)
    QX_INTERFACE_ENTRY_CHAIN(CzrProvider)
    QX_END_INTERFACE_MAP()

    // --- IovProjectProvider2 ------------------------------------------------------------------

    // Keeps the site (null accepted) with a reference, instead of the one kept so far, and the
    // provider helper. S_OK; E_FAIL when the helper cannot be built.
    HRESULT STDMETHODCALLTYPE AttachProject(IUnknown* site) noexcept override;
    HRESULT STDMETHODCALLTYPE ProjectProviderMethod4(IUnknown* site) noexcept override;
    HRESULT STDMETHODCALLTYPE LoadProject(IUnknown* project) noexcept override;
    // Releases the site and forgets the helper. S_OK.
    HRESULT STDMETHODCALLTYPE DetachProject(IUnknown* project) noexcept override;
    HRESULT STDMETHODCALLTYPE ProjectProviderMethod7() noexcept override;
    HRESULT STDMETHODCALLTYPE ProjectProviderMethod8() noexcept override;
    HRESULT STDMETHODCALLTYPE ValidateProject(IUnknown* project, ULONG* count, BSTR** titles,
                                              BSTR** texts) noexcept override;

    // --- IovChildValidator --------------------------------------------------------------------

    HRESULT STDMETHODCALLTYPE ChildValidatorMethod3() noexcept override;
    HRESULT STDMETHODCALLTYPE ChildValidatorMethod4() noexcept override;
    HRESULT STDMETHODCALLTYPE ChildValidatorMethod5() noexcept override;
    // The helper's placement rules: S_OK or E_FAIL; E_POINTER for a null item; E_UNEXPECTED
    // before the first attach.
    HRESULT STDMETHODCALLTYPE ValidateChild(IUnknown* parentItem, IUnknown* childItem,
                                            DWORD_PTR reserved) noexcept override;
    HRESULT STDMETHODCALLTYPE ChildValidatorMethod7(GUID type, DWORD_PTR a, DWORD_PTR b, DWORD_PTR c) noexcept override;
    HRESULT STDMETHODCALLTYPE CheckTypeNotOwn(GUID type, DWORD_PTR a, DWORD_PTR b, DWORD_PTR c) noexcept override;

    // --- IovDiscoveryExpertFactory, IovDependencyProvider, IovDeploymentExpertFactory ----------

    HRESULT STDMETHODCALLTYPE CreateDiscoveryExperts(IUnknown* item, ULONG* count, GUID** providerIds,
                                                     IUnknown*** experts) noexcept override;
    // A slave's or module's parent item; none for a master, a foreign type or an item that
    // cannot be found.
    HRESULT STDMETHODCALLTYPE GetDependencies(const QXIM* item, ULONG* count, IUnknown*** dependencies) noexcept override;
    HRESULT STDMETHODCALLTYPE CreateDeploymentExperts(ULONG* count, GUID** providerIds,
                                                      IUnknown*** experts) noexcept override;

    // --- IovAssemblyDeployment ----------------------------------------------------------------

    HRESULT STDMETHODCALLTYPE CreateBuilderExperts(ULONG* count, GUID** kinds, IUnknown*** experts) noexcept override;
    HRESULT STDMETHODCALLTYPE CreateUploadExperts(ULONG* count, GUID** kinds, IUnknown*** experts) noexcept override;
    HRESULT STDMETHODCALLTYPE CreateDiffExperts(ULONG* count, GUID** kinds, IUnknown*** experts) noexcept override;
    HRESULT STDMETHODCALLTYPE IsDeployableType(GUID type, ULONG* deployable) noexcept override;
    HRESULT STDMETHODCALLTYPE GetDeployChecksum(const QXIM* item, BSTR* checksum) noexcept override;
    HRESULT STDMETHODCALLTYPE DescribeDeployDifference(const QXIM* item, IUnknown* deployedEntry,
                                                       BSTR* text) noexcept override;
    HRESULT STDMETHODCALLTYPE AssemblyDeploymentMethod9() noexcept override;
    HRESULT STDMETHODCALLTYPE RefreshBeforeDeploy() noexcept override;
    // 1 for a null record or a record of the master type, else 0.
    ULONG STDMETHODCALLTYPE IsMasterDeployType(const QXIM* item) noexcept override;
    ULONG STDMETHODCALLTYPE IsNullArgument(const void* argument) noexcept override;

    // --- IovScannedIOProvider, IovItemTypeAttributes, IovIOScanRequirements --------------------

    HRESULT STDMETHODCALLTYPE ScannedIOMethod3() noexcept override;
    HRESULT STDMETHODCALLTYPE ScannedIOMethod4() noexcept override;
    HRESULT STDMETHODCALLTYPE IsScannedIOMaster(GUID type, ULONG* out) noexcept override;
    // 5000 for every item: the scan period a target starts with.
    HRESULT STDMETHODCALLTYPE GetScannedIOValue(IUnknown* item, ULONG* out) noexcept override;
    HRESULT AnswerItemTypeAttributes(GUID type, ULONG* count, GUID** attributes) noexcept;
    HRESULT STDMETHODCALLTYPE RequiresIOScan(GUID type, ULONG* out) noexcept override;
    HRESULT STDMETHODCALLTYPE IOScanRequirementsMethod4(GUID type, ULONG* out) noexcept override;

    // --- Provider framework operations, from the item-type registry -----------------------------

    GUID GetProviderGuid() override;
    HRESULT GetQuestionableItemTypes(std::vector<GUID>& types, std::vector<CqxBSTR>& texts) override;
    HRESULT CreateItemUI(const QXIM* request, IUnknown* outer, IUnknown** out) override;
    HRESULT CreateBindableObject(const QXIM* request, IUnknown* itemUI, ULONG index, IUnknown* outer,
                                 IUnknown** out) override;
    HRESULT QueryUnbind(CzrpBindableItemInfo* registration, const QXIM* item, IUnknown* itemUI) override;
    HRESULT GetItemTypeIds(std::vector<GUID>& types) override;
    HRESULT GetBindableTypeIds(std::vector<GUID>& types) override;
    HRESULT GetItemTypeName(const GUID* type, BSTR* name) override;

    // --- For the item classes, wizards and experts ----------------------------------------------

    // The site's project item of the record's item id. E_POINTER for a null argument; E_FAIL
    // without a site.
    HRESULT SiteFindItem(const QXIM* record, IUnknown** out) noexcept;
    // The site's host project. E_POINTER for a null out; E_FAIL without a site.
    HRESULT QuerySiteInterface(IUnknown** out) noexcept;
    // Whether the host's FPGA support is installed; false when the host services cannot be had.
    bool GetHostOptionFlag() noexcept;
    // Null before the first attach and after detach.
    CProviderHelper* GetProviderHelper() const noexcept { return helper_; }

    // The module logic items of every chassis slave in line with the Modrix module items the
    // host shows in the chassis: a Modrix item without a link gets a new module (identity from
    // its "brev.Type", slot from its "brev.Location"), every linked one has its module's keys
    // written, and a module whose project item is gone leaves the model. S_OK, also without
    // chassis; the failure of reading a chassis, a Modrix item's bag or texts, or writing a
    // link, after which the chassis items that follow are not brought in line.
    HRESULT SyncChassisModules() noexcept;

    // --- Linking new logic items to their new project items ---------------------------------

    // The slave's keys and link on the host item, then the I/O-variable items of every PDO
    // that a sync manager carries. E_POINTER for a null argument; else S_OK.
    HRESULT BindSlaveLogicItem(IUnknown* hostItem, logic::CCommonLogicItem* logic) noexcept;
    // The module's keys on the host item, the I/O-variable items of every PDO that a sync
    // manager carries (their results are not looked at), then the link. E_POINTER for a null
    // argument or a logic item that is no module; else the answer of reaching the host item's
    // bag for the link.
    HRESULT BindModuleLogicItem(IUnknown* hostItem, logic::CCommonLogicItem* logic) noexcept;
    // The I/O-variable items of the PDO's entries under the host item (none under a Modrix
    // module item of a chassis: S_OK). E_POINTER for a null argument or a logic item that is no
    // PDO; else CreatePdoItems' result.
    HRESULT BindPdoLogicItem(IUnknown* hostItem, logic::CCommonLogicItem* logic) noexcept;
    // After the slave's property dialog: PDOs newly carried by a sync manager get their
    // I/O-variable items, those newly dropped lose theirs (only items of the I/O-variable type
    // that the entries name; the entries then name none); every change mark is cleared.
    // Failures on the way are passed over. E_POINTER for a null argument; S_OK, also for a
    // logic item without PDOs.
    HRESULT ResyncSlavePDOs(IUnknown* hostItem, logic::CCommonLogicItem* slave) noexcept;
    // The watchdog keys that the bag lacks, from the slave's fields, persisted.
    static void WriteBackWatchdogSettings(logic::CSlaveLogicItem* slave, IovProjectPropertyBag* bag) noexcept;

    // --- The project load's branches --------------------------------------------------------------

    // Builds the module logic item of a module item (or a Modrix module item of a chassis)
    // under its slave, or takes the one the item's link still names from an earlier load, or
    // the one that already holds the slot; reads the item's settings into it and links it.
    // 0x80054483 when no module can be had (no slave parent, or its construction failed); the
    // settings load's or the link's failure, after which a module made here is gone from the
    // model again. Throws std::bad_alloc.
    HRESULT LoadModuleItem(IovProjectItem* item, IovProjectPropertyBag& bag, const QXIM& identity,
                           logic::CCommonLogicItem* parent);

protected:
    COVProvider();
    ~COVProvider() override;

private:
    // Builds the logic item of one project item of the type, and of its children, and links
    // them; parent is null for a target. 0x80054483 when a logic item fails to initialise,
    // 0x80054400 for a type the load does not know. Throws std::bad_alloc.
    HRESULT LoadItemTree(const GUID* type, IUnknown* hostItem, logic::CCommonLogicItem* parent);
    using ChildTypeTest = bool (*)(const GUID& type) noexcept;
    // Loads the item's children whose type passes isChild as loadAs under parent. S_FALSE when
    // the children cannot be enumerated; the first result other than S_OK of a child's load.
    HRESULT LoadChildrenOfType(IovProjectItem* item, ChildTypeTest isChild, const GUID& loadAs,
                               logic::CCommonLogicItem* parent);
    HRESULT LoadTargetItem(IovProjectItem* item, IovProjectPropertyBag& bag);
    HRESULT LoadMasterItem(IovProjectItem* item, IovProjectPropertyBag& bag, const QXIM& identity,
                           logic::CCommonLogicItem* parent);
    // An Ethernet, E-bus or chassis slave under the master parent, then (for the Ethernet type,
    // which a chassis is loaded as) the E-bus slaves below it, with the master as their parent.
    // A slave the load builds and whose settings do not load leaves the model again.
    HRESULT LoadSlaveItem(IovProjectItem* item, IovProjectPropertyBag& bag, const QXIM& identity,
                          const GUID& type, logic::CCommonLogicItem* parent);
    // Every loaded item, deepest first, tells the host that it changed.
    void RefreshLoadedItems(IovProject& site) noexcept;

    // The project site given at attach, with a reference.
    CqxComPtr<IUnknown> site_;
    // The process's helper, kept since attach; null before (E_UNEXPECTED for its users).
    CProviderHelper* helper_ = nullptr;
    // The items whose load completed, in load order.
    std::vector<QXIM> loadedItems_;
};

} // namespace qx::ecat::configurator::ov

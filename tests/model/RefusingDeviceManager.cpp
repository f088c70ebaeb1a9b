/*
 * A chain of wrappers leads from the manager to the one entry that refuses a property. A found
 * profile becomes a Profile, its PDO section a PdoSection, the chosen PDO a ChosenPdo and the
 * chosen entry a RefusingEntry, each created by Wrap when the wrapped call has succeeded. All of
 * them read the same RefusedEntryProperty, which belongs to the manager, and calls off this path
 * are forwarded unchanged.
 */
#include "RefusingDeviceManager.h"

#include "model/ModelDeviceManager.h"
#include "model/ProfileObjects.h"
#include "qx/kfe/UniqueResource.h"

#include <utility>

namespace qx::test::model {
namespace {

using ecat::configurator::logic::ReleaseProfileRef;

template <typename Interface>
using Held = qx::kfe::UniqueResource<Interface*, &ReleaseProfileRef<Interface>>;

// Every call of a profile object goes to the wrapped one; a wrapper overrides the few it changes.
template <typename Interface>
class Delegating : public Interface {
public:
    // Takes over the reference held by wrapped without adding one. The refused settings are kept
    // by reference, so they must outlive the wrapper.
    Delegating(Held<Interface> wrapped, const RefusedEntryProperty& refused) noexcept :
        wrapped_(std::move(wrapped)), refused_(refused) {}
    Delegating(const Delegating&) = delete;
    Delegating& operator=(const Delegating&) = delete;
    virtual ~Delegating() = default;

    // The template is instantiated for both DeviceProfile and ProfileSection, so it can override
    // only methods that both interfaces declare; those specific to sections are forwarded in
    // PdoSection.
    int32_t QX_DDM_CALL GetObjectKind(uint32_t* kind) override { return wrapped_.Get()->GetObjectKind(kind); }
    // Counts references to the wrapper alone. The wrapped object keeps the single reference it was
    // given, however often the wrapper is shared.
    uint32_t QX_DDM_CALL AddRef() override { return ++references_; }
    uint32_t QX_DDM_CALL Release() override {
        // The new count is copied to a local because the member no longer exists once the object
        // has deleted itself. Deletion also destroys wrapped_, which gives back the reference to
        // the wrapped object.
        const uint32_t left = --references_;
        if (left == 0) {
            delete this;
        }
        return left;
    }
    int32_t QX_DDM_CALL GetProperty(uint32_t id, uint32_t indexCount, const uint32_t* indices, uint32_t* type,
                                    uint32_t* capacity, void* value) override {
        return wrapped_.Get()->GetProperty(id, indexCount, indices, type, capacity, value);
    }
    int32_t QX_DDM_CALL FillSlaveRecord(SlaveProfileRecord& record) override {
        return wrapped_.Get()->FillSlaveRecord(record);
    }
    int32_t QX_DDM_CALL GetSection(uint32_t kind, ProfileSection** section) override {
        return wrapped_.Get()->GetSection(kind, section);
    }
    int32_t QX_DDM_CALL GetChild(uint32_t index, DeviceProfile** child) override {
        return wrapped_.Get()->GetChild(index, child);
    }

protected:
    const Held<Interface> wrapped_;
    const RefusedEntryProperty& refused_;

private:
    // Starts at 1 for the caller that receives the new wrapper, so a single Release without any
    // AddRef destroys it.
    uint32_t references_ = 1;
};

// The object that a successful call handed out, replaced by a Wrapper that holds its reference.
template <typename Wrapper, typename Interface>
int32_t Wrap(int32_t result, Interface** object, const RefusedEntryProperty& refused) {
    // A failed call or a null object passes through as it came, so the caller sees the wrapped
    // manager's own answer.
    if (result != kDDOk || object == nullptr || *object == nullptr) {
        return result;
    }
    // Moves the caller's reference into the holder, with no AddRef needed. Should the allocation
    // below throw, the holder still releases the object and the caller's pointer is already null.
    Held<Interface> wrapped(std::exchange(*object, nullptr));
    *object = new Wrapper(std::move(wrapped), refused);
    return result;
}

class RefusingEntry : public Delegating<DeviceProfile> {
public:
    using Delegating::Delegating;

    int32_t QX_DDM_CALL GetProperty(uint32_t id, uint32_t indexCount, const uint32_t* indices, uint32_t* type,
                                    uint32_t* capacity, void* value) override {
        // The refusal comes before any forwarding, so type, capacity and value stay as the caller
        // set them.
        if (id == refused_.propertyId) {
            return kDDUnknownProperty;
        }
        return Delegating::GetProperty(id, indexCount, indices, type, capacity, value);
    }
};

class ChosenPdo : public Delegating<DeviceProfile> {
public:
    using Delegating::Delegating;

    int32_t QX_DDM_CALL GetChild(uint32_t index, DeviceProfile** child) override {
        const int32_t result = Delegating::GetChild(index, child);
        // Only the child with the chosen number is wrapped. With entryNumber 2, children 0 and 1
        // are handed out as the wrapped PDO's own objects.
        return index == refused_.entryNumber ? Wrap<RefusingEntry>(result, child, refused_) : result;
    }
};

class PdoSection : public Delegating<ProfileSection> {
public:
    using Delegating::Delegating;

    int32_t QX_DDM_CALL GetPdoCount(uint32_t listKind, uint32_t* count) override {
        return wrapped_.Get()->GetPdoCount(listKind, count);
    }
    int32_t QX_DDM_CALL GetPdo(uint32_t index, uint32_t listKind, DeviceProfile** pdo) override {
        const int32_t result = wrapped_.Get()->GetPdo(index, listKind, pdo);
        // Positions count within one list, so both values must match: PDO 0 of another list is not
        // the chosen one.
        const bool chosen = index == refused_.pdoNumber && listKind == refused_.listKind;
        return chosen ? Wrap<ChosenPdo>(result, pdo, refused_) : result;
    }
    int32_t QX_DDM_CALL GetInitCommands(uint32_t capacity, ProfileInitCommandRecord* buffer,
                                        uint32_t* count) override {
        return wrapped_.Get()->GetInitCommands(capacity, buffer, count);
    }
    int32_t QX_DDM_CALL GetModulePdoGroups(uint32_t capacity, ModulePdoGroupRecord* buffer,
                                           uint32_t* count) override {
        return wrapped_.Get()->GetModulePdoGroups(capacity, buffer, count);
    }
    int32_t QX_DDM_CALL GetModuleSlotIncrements(const wchar_t* slotRule,
                                                ModuleSlotIncrements* increments) override {
        return wrapped_.Get()->GetModuleSlotIncrements(slotRule, increments);
    }
};

class Profile : public Delegating<DeviceProfile> {
public:
    using Delegating::Delegating;

    int32_t QX_DDM_CALL GetSection(uint32_t kind, ProfileSection** section) override {
        const int32_t result = Delegating::GetSection(kind, section);
        // Sections of other kinds are returned unwrapped, as only the PDO section leads to
        // entries.
        return kind == kDDSectionPdos ? Wrap<PdoSection>(result, section, refused_) : result;
    }
};

} // namespace

int32_t QX_DDM_CALL RefusingDeviceManager::FindSlaveProfile(SlaveInfo identity, DeviceProfile** profile) {
    // Wrap receives the address of the caller's pointer and reads it only after the lookup has
    // filled it, so the order in which the arguments are evaluated does not matter.
    return Wrap<Profile>(wrapped_.FindSlaveProfile(identity, profile), profile, refused_);
}

int32_t QX_DDM_CALL RefusingDeviceManager::FindModuleProfile(uint32_t vendorId, uint32_t identityCode,
                                                             const wchar_t* typeName, uint32_t reserved,
                                                             DeviceProfile** profile) {
    const int32_t result = wrapped_.FindModuleProfile(vendorId, identityCode, typeName, reserved, profile);
    return Wrap<Profile>(result, profile, refused_);
}

// Keeps the manager that the setter returns for the destructor to put back. Nested scopes
// therefore have to end in reverse order, as they do for local variables, or an outer manager
// would be restored too early.
ScopedModelDeviceManager::ScopedModelDeviceManager(ConfDDManager& manager) noexcept :
    previous_(ecat::configurator::logic::SetModelDeviceManagerForTests(&manager)) {}

ScopedModelDeviceManager::~ScopedModelDeviceManager() {
    ecat::configurator::logic::SetModelDeviceManagerForTests(previous_);
}

} // namespace qx::test::model

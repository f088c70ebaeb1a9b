#pragma once

#include <ddm/DeviceDescriptionManager.h>

// A section that lives on the test's stack: every call answers as a section of another kind
// does, so that a test fake overrides only the list it serves.
namespace qx::test::model {

class FakeProfileSection : public ProfileSection {
public:
    int32_t QX_DDM_CALL GetObjectKind(uint32_t* kind) override {
        *kind = kDDObjectSection;
        return kDDOk;
    }
    uint32_t QX_DDM_CALL AddRef() override { return 1; }
    uint32_t QX_DDM_CALL Release() override { return 1; }
    int32_t QX_DDM_CALL GetProperty(uint32_t, uint32_t, const uint32_t*, uint32_t*, uint32_t*, void*) override {
        return kDDUnknownProperty;
    }
    int32_t QX_DDM_CALL FillSlaveRecord(SlaveProfileRecord&) override { return kDDInvalidArgument; }
    int32_t QX_DDM_CALL GetSection(uint32_t, ProfileSection**) override { return kDDNotFound; }
    int32_t QX_DDM_CALL GetChild(uint32_t, DeviceProfile**) override { return kDDNotFound; }
    int32_t QX_DDM_CALL GetPdoCount(uint32_t, uint32_t*) override { return kDDInvalidArgument; }
    int32_t QX_DDM_CALL GetPdo(uint32_t, uint32_t, DeviceProfile**) override { return kDDInvalidArgument; }
    int32_t QX_DDM_CALL GetInitCommands(uint32_t, ProfileInitCommandRecord*, uint32_t*) override {
        return kDDInvalidArgument;
    }
    int32_t QX_DDM_CALL GetModulePdoGroups(uint32_t, ModulePdoGroupRecord*, uint32_t*) override {
        return kDDInvalidArgument;
    }
    int32_t QX_DDM_CALL GetModuleSlotIncrements(const wchar_t*, ModuleSlotIncrements*) override {
        return kDDInvalidArgument;
    }
};

} // namespace qx::test::model

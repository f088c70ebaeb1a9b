// The base of every object the library hands out: the reference count, and the answers of the
// DeviceProfile entries that an object kind does not give. Only Release deletes an object.
#pragma once

#include <ddm/DeviceDescriptionManager.h>

#include <atomic>

namespace qxecatddm {

template <typename Interface>
class ProfileObject : public Interface {
public:
    ProfileObject(const ProfileObject&) = delete;
    ProfileObject& operator=(const ProfileObject&) = delete;

    int32_t QX_DDM_CALL GetObjectKind(uint32_t* kind) override {
        if (kind == nullptr) {
            return kDDInvalidArgument;
        }
        *kind = kind_;
        return kDDOk;
    }
    uint32_t QX_DDM_CALL AddRef() override { return ++count_; }
    uint32_t QX_DDM_CALL Release() override {
        const uint32_t left = --count_;
        if (left == 0) {
            delete this;
        }
        return left;
    }
    int32_t QX_DDM_CALL FillSlaveRecord(SlaveProfileRecord&) override { return kDDInvalidArgument; }
    int32_t QX_DDM_CALL GetSection(uint32_t, ProfileSection** section) override {
        if (section == nullptr) {
            return kDDInvalidArgument;
        }
        *section = nullptr;
        return kDDNotFound;
    }
    int32_t QX_DDM_CALL GetChild(uint32_t, DeviceProfile** child) override {
        if (child == nullptr) {
            return kDDInvalidArgument;
        }
        *child = nullptr;
        return kDDNotFound;
    }

protected:
    explicit ProfileObject(uint32_t kind) noexcept : kind_(kind) {}
    virtual ~ProfileObject() = default;

private:
    const uint32_t kind_;
    std::atomic<uint32_t> count_{1};
};

} // namespace qxecatddm

#pragma once

#include <host/ItemObject.h>

namespace qx::ecat::configurator::ov {

// IovProjectDeployItem over one kept value, which method 4 hands out. T is the item class;
// N only tells the instantiations of the item classes apart.
template <class T, int N>
class IovProjectDeployItemImpl : public IovProjectDeployItem {
public:
    virtual ~IovProjectDeployItemImpl() = default;

    // S_OK without writing: the host takes no kind from items other than a master.
    HRESULT STDMETHODCALLTYPE GetDeployKind(ULONG*) noexcept override { return S_OK; }
    // E_INVALIDARG for a null out.
    HRESULT STDMETHODCALLTYPE GetDeployValue(ULONG* value) noexcept override {
        if (value == nullptr) {
            return E_INVALIDARG;
        }
        *value = deployValue_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DeployItemMethod5(DWORD_PTR, DWORD_PTR) noexcept override { return S_OK; }

protected:
    ULONG deployValue_ = 0;
};

} // namespace qx::ecat::configurator::ov

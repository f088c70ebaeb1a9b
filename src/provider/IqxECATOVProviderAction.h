#pragma once

#include <unknwn.h>

namespace qx::ecat::configurator::ov {

// The module's own interface of its item objects: the project load, the deployment and the
// items themselves call it on one another; the host never does.
struct IqxECATOVProviderAction : public IUnknown {
    // Checks the item against the live target: upward its own side, downward its children.
    virtual HRESULT STDMETHODCALLTYPE VerifyOnTarget(bool upward, bool downward) = 0;
    // Tells the host that the item changed.
    virtual HRESULT STDMETHODCALLTYPE Refresh() = 0;
    // Writes the item's runtime "_" properties for its property pages.
    virtual void STDMETHODCALLTYPE PublishRuntimeProperties() = 0;
};

} // namespace qx::ecat::configurator::ov

__CRT_UUID_DECL(qx::ecat::configurator::ov::IqxECATOVProviderAction, 0xF292474F, 0x9186, 0x4C6F, 0x88, 0x7C, 0x3D,
                0xBE, 0xCB, 0xB2, 0x8C, 0x0B)

#pragma once

#include "HostObject.h"
#include "HostPropertyBag.h"
#include "host/Project.h"

// Whether the stand-in host can reach a real-time target: it can when the target item's bag
// gives the target an address, a non-empty text "alias.value" (a target without one is
// offline). The bag is the project file's, so a fixture says which targets are reachable.
bool HostTargetIsReachable(const HostPropertyBag& bag) noexcept;

// A target that cannot be reached.
inline constexpr HRESULT kHostTargetUnreachable = HRESULT_FROM_WIN32(ERROR_HOST_UNREACHABLE);

// The host's link to a real-time target (IovTargetLink), handed out by the target item: its
// method 18 checks the target as the link's holder asks for it.
class HostTargetLink : public IovTargetLink, public HostObjectBase {
public:
    HOST_OBJECT_UNKNOWN()

    // Throws std::bad_alloc.
    static HostComPtr<HostTargetLink> Create(HostPropertyBag* bag);

    HRESULT STDMETHODCALLTYPE Method3() noexcept override;
    HRESULT STDMETHODCALLTYPE Method4() noexcept override;
    HRESULT STDMETHODCALLTYPE Method5() noexcept override;
    HRESULT STDMETHODCALLTYPE Method6() noexcept override;
    HRESULT STDMETHODCALLTYPE Method7() noexcept override;
    HRESULT STDMETHODCALLTYPE Method8() noexcept override;
    HRESULT STDMETHODCALLTYPE Method9() noexcept override;
    HRESULT STDMETHODCALLTYPE Method10() noexcept override;
    HRESULT STDMETHODCALLTYPE Method11() noexcept override;
    HRESULT STDMETHODCALLTYPE Method12() noexcept override;
    HRESULT STDMETHODCALLTYPE Method13() noexcept override;
    HRESULT STDMETHODCALLTYPE Method14() noexcept override;
    HRESULT STDMETHODCALLTYPE Method15() noexcept override;
    HRESULT STDMETHODCALLTYPE Method16() noexcept override;
    HRESULT STDMETHODCALLTYPE Method17() noexcept override;
    // S_OK for a reachable target, kHostTargetUnreachable otherwise.
    HRESULT STDMETHODCALLTYPE Method18() noexcept override;

protected:
    explicit HostTargetLink(HostPropertyBag* bag) noexcept : bag_(bag) {}
    IUnknown* HostQueryInterface(REFIID iid) noexcept;

private:
    HostComPtr<HostPropertyBag> bag_;
};

#include "qx/kfe/osdep/SocketLibrary.h"

namespace qx::kfe::osdep {

SocketLibrary::SocketLibrary(const wchar_t* libraryName) : library_(StringBase<wchar_t>(libraryName)) {
    getAddrInfo_ = reinterpret_cast<GetAddrInfoFunction>(library_.GetSymbol("getaddrinfo", true));
    freeAddrInfo_ = reinterpret_cast<FreeAddrInfoFunction>(library_.GetSymbol("freeaddrinfo", true));
}

namespace {

// Built when the module loads, so that no lookup races the first use.
const SocketLibrary processSocketLibrary(L"ws2_32.dll");

} // namespace

const SocketLibrary& GetSocketLibrary() noexcept {
    return processSocketLibrary;
}

} // namespace qx::kfe::osdep

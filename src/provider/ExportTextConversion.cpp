// The pages' conversions between the ANSI code page and UTF-8, on host string handles.

#include "provider/ExportGuard.h"
#include "provider/ExportHostHandles.h"
#include "provider/ExportedFunctions.h"
#include "qx/kfe/Utf8.h"

#include <cstring>
#include <memory>
#include <string>
#include <string_view>

using namespace qx::ecat::configurator::ov;

extern "C" std::int32_t QX_EXPORT_CALL ConvertMBCSToUTF8(HostHandle in, HostHandle* out) noexcept try {
    if (HostBlock(in) == nullptr || out == nullptr) {
        return E_POINTER;
    }
    // The text ends at its first NUL; it is converted before the out handle, which may be the
    // same handle, changes.
    std::string_view bytes = HostStringBytes(in);
    bytes = bytes.substr(0, bytes.find('\0'));
    const qx::kfe::StringBase<wchar_t> text(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    const std::unique_ptr<char[]> utf8 = qx::kfe::WideToUtf8(text.c_str(), text.c_str() + text.Length());
    const std::size_t length = std::strlen(utf8.get());

    HostHandleOutput output;
    const HRESULT prepared = output.Prepare(out, sizeof(std::int32_t) + length + 1);
    if (FAILED(prepared)) {
        return prepared;
    }
    SetHostCount(output.Get(), static_cast<std::int32_t>(length));
    std::memcpy(HostBlock(output.Get()) + sizeof(std::int32_t), utf8.get(), length);
    output.Commit();
    return 0;
} QX_EXPORT_CATCH_RETURN(E_OUTOFMEMORY)

extern "C" std::int32_t QX_EXPORT_CALL ConvertUTF8ToMBCS(HostHandle in, HostHandle* out) noexcept try {
    if (HostBlock(in) == nullptr || out == nullptr) {
        return E_POINTER;
    }
    const std::string_view bytes = HostStringBytes(in);
    const std::unique_ptr<wchar_t[]> text =
        qx::kfe::Utf8ToWide(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    return WideToHostString(text.get(), out);
} QX_EXPORT_CATCH_RETURN(E_OUTOFMEMORY)

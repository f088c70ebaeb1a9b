// Each host function is an entry point of the module that resolves the engine's function on
// every call and calls it with the caller's arguments, handing its result back unchanged.
// Which engine answers depends on the calling thread (HostRuntimeModule.h).
#include "hostbinding/HostFunctionRecords.h"
#include "hostbinding/HostFunctionResolver.h"

#include <ovrt/HostRuntime.h>

// The empty braces zero all eight slots, which marks them free. Each name is the exact text handed
// to GetProcAddress and must fit 24 bytes with its terminator; the longest here,
// "FFileSystemCStrToPath", has 21 characters.
constinit HostFunctionRecord gDSNewHClrRecord{{}, "DSNewHClr"};
constinit HostFunctionRecord gDSSetHSzClrRecord{{}, "DSSetHSzClr"};
constinit HostFunctionRecord gDSDisposeHandleRecord{{}, "DSDisposeHandle"};
constinit HostFunctionRecord gGGetOneErrorCodeRecord{{}, "GGetOneErrorCode"};
constinit HostFunctionRecord gFTextToPathRecord{{}, "FTextToPath"};
constinit HostFunctionRecord gFFileSystemCStrToPathRecord{{}, "FFileSystemCStrToPath"};
constinit HostFunctionRecord gFPathToPathRecord{{}, "FPathToPath"};
constinit HostFunctionRecord gFNamePtrRecord{{}, "FNamePtr"};
constinit HostFunctionRecord gFDirNameRecord{{}, "FDirName"};
constinit HostFunctionRecord gFExistsRecord{{}, "FExists"};
constinit HostFunctionRecord gFDestroyPathRecord{{}, "FDestroyPath"};
constinit HostFunctionRecord gFIsAPathOfTypeRecord{{}, "FIsAPathOfType"};
constinit HostFunctionRecord gFileInArchiveRecord{{}, "FileInArchive"};
constinit HostFunctionRecord gFileInOVLibpRecord{{}, "FileInOVLibp"};
constinit HostFunctionRecord gGetLangStrRecord{{}, "GetLangStr"};

namespace {

// The engine exports each function with the signature of the entry point that forwards to it.
template <auto EntryPoint>
auto BindHostFunction(HostFunctionRecord& record) noexcept {
    // The cast takes parameters, result and calling convention from the entry point's own
    // declaration, and nothing checks that the record belongs to it: pairing an entry point with
    // another function's record would compile and call the wrong export. No null test is needed,
    // since ResolveHostFunction does not return without an address.
    return reinterpret_cast<decltype(EntryPoint)>(ResolveHostFunction(record));
}

} // namespace

extern "C" {

// The template argument supplies only the type; the call goes to the resolved address, so the
// entry point does not call itself.
HostHandle HOST_RUNTIME_CALL DSNewHClr(size_t size) {
    return BindHostFunction<&DSNewHClr>(gDSNewHClrRecord)(size);
}

HostError HOST_RUNTIME_CALL DSSetHSzClr(HostHandle handle, size_t size) {
    return BindHostFunction<&DSSetHSzClr>(gDSSetHSzClrRecord)(handle, size);
}

// The engine is chosen by the thread that makes this call, not by the one that created the handle.
// A handle made under one engine must therefore be disposed of on a thread served by the same
// engine.
HostError HOST_RUNTIME_CALL DSDisposeHandle(HostHandle handle) {
    return BindHostFunction<&DSDisposeHandle>(gDSDisposeHandleRecord)(handle);
}

int32_t HOST_RUNTIME_CALL GGetOneErrorCode(HostError code, HostHandle* text) {
    return BindHostFunction<&GGetOneErrorCode>(gGGetOneErrorCodeRecord)(code, text);
}

HostError HOST_RUNTIME_CALL FTextToPath(const char* text, int32_t length, HostPath* out) {
    return BindHostFunction<&FTextToPath>(gFTextToPathRecord)(text, length, out);
}

HostError HOST_RUNTIME_CALL FFileSystemCStrToPath(const char* text, HostPath* out) {
    return BindHostFunction<&FFileSystemCStrToPath>(gFFileSystemCStrToPathRecord)(text, out);
}

HostError HOST_RUNTIME_CALL FPathToPath(HostPath* path) {
    return BindHostFunction<&FPathToPath>(gFPathToPathRecord)(path);
}

HostError HOST_RUNTIME_CALL FNamePtr(HostPath path, char* name) {
    return BindHostFunction<&FNamePtr>(gFNamePtrRecord)(path, name);
}

HostError HOST_RUNTIME_CALL FDirName(HostPath path, HostPath dir) {
    return BindHostFunction<&FDirName>(gFDirNameRecord)(path, dir);
}

int32_t HOST_RUNTIME_CALL FExists(HostPath path) {
    return BindHostFunction<&FExists>(gFExistsRecord)(path);
}

// As with handles, the path goes to the engine of the calling thread, whichever engine made it.
HostError HOST_RUNTIME_CALL FDestroyPath(HostPath* path) {
    return BindHostFunction<&FDestroyPath>(gFDestroyPathRecord)(path);
}

int32_t HOST_RUNTIME_CALL FIsAPathOfType(HostPath path, int32_t kind) {
    return BindHostFunction<&FIsAPathOfType>(gFIsAPathOfTypeRecord)(path, kind);
}

HostError HOST_RUNTIME_CALL FileInArchive(HostPath folder, const char* name, int32_t flags) {
    return BindHostFunction<&FileInArchive>(gFileInArchiveRecord)(folder, name, flags);
}

HostError HOST_RUNTIME_CALL FileInOVLibp(HostPath path) {
    return BindHostFunction<&FileInOVLibp>(gFileInOVLibpRecord)(path);
}

// There is no result to report a failure with, but a failed binding ends the process before the
// buffer is passed on.
void HOST_RUNTIME_CALL GetLangStr(unsigned char* buffer) {
    BindHostFunction<&GetLangStr>(gGetLangStrRecord)(buffer);
}

} // extern "C"

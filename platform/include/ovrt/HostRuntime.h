// The host run-time engine's C functions that the module binds at run time.
//
// The module never links against an engine: its binding layer defines these names as
// entry points that find the calling thread's engine and forward the call unchanged. The
// engine stand-in (ovrt.dll) defines and exports the same names. Both sides share these
// declarations, so a signature cannot drift between caller and engine.
//
// Conventions of the engine:
// - Every function uses the C calling convention; the caller cleans the stack.
// - A HostError is 0 on success, otherwise one of the codes below.
// - Texts are 8-bit, in the ANSI code page.
#pragma once

#include <stddef.h>
#include <stdint.h>

#define HOST_RUNTIME_CALL __cdecl

#ifdef __cplusplus
extern "C" {
#endif

typedef int32_t HostError;

enum {
    kHostNoError = 0,
    kHostArgumentError = 1, // a null, unknown or out-of-range argument
    kHostMemoryFull = 2,    // an allocation failed; nothing was changed
    kHostPathKindError = 3, // the path's kind does not allow the operation
    kHostFileNotFound = 4,  // the file or folder does not exist
    kHostNotAnArchive = 5,  // the file is not a host archive
    kHostNotInArchive = 6   // the archive holds no member of that name
};

// A handle points to a master pointer, which points to the handle's block. Blocks that carry
// texts or arrays begin with an i32 count followed by the bytes or elements. The engine may
// move a block when it resizes it; the handle itself stays valid until it is disposed of.
typedef uint8_t** HostHandle;

// (block size in bytes) -> a new handle whose block is cleared; null when it cannot be had.
HostHandle HOST_RUNTIME_CALL DSNewHClr(size_t size);

// (handle, new block size in bytes) -> 0 or an error; bytes beyond the old size are cleared.
// A failed resize leaves the handle and its block as they were.
HostError HOST_RUNTIME_CALL DSSetHSzClr(HostHandle handle, size_t size);

// Frees the handle and its block; kHostArgumentError for a null or unknown handle.
HostError HOST_RUNTIME_CALL DSDisposeHandle(HostHandle handle);

// (host error code, place of a text handle) -> non-zero when the engine has a text for the
// code. The text goes into the handle's block as {i32 byte count; bytes}, no NUL: a null
// place gets a new handle, a handle already there is resized. Without a text the place is
// left as it was and the result is 0.
int32_t HOST_RUNTIME_CALL GGetOneErrorCode(HostError code, HostHandle* text);

// Host paths are engine objects, made by the text conversions and FPathToPath, destroyed by
// FDestroyPath. A path has a kind and a list of names under its root:
// - kHostPathAbsolute: a drive root ("C:" or "C:\") followed by names;
// - kHostPathRelative: names only (the empty text is the empty relative path);
// - kHostPathNotAPath: a text that cannot name a file (a name with one of <>:"|?* or a
//   control character, a root without a drive, "\\server" without a share);
// - kHostPathNetwork: "\\server\share" followed by names.
// Both separators are accepted; empty names and "." are dropped; ".." removes the name
// before it (at a root it is dropped; a relative path keeps leading "..").
typedef struct HostPathObject* HostPath;

enum { kHostPathAbsolute = 0, kHostPathRelative = 1, kHostPathNotAPath = 2, kHostPathNetwork = 3 };

// Longest name FNamePtr hands out, with its terminating NUL.
enum { kHostNameCapacity = 260 };

// (text, its byte count, out path) -> 0 or an error. The text needs no NUL; a NUL inside
// the counted bytes gives a path that is not a path.
HostError HOST_RUNTIME_CALL FTextToPath(const char* text, int32_t length, HostPath* out);

// (NUL-terminated file-system path, out path) -> 0 or an error.
HostError HOST_RUNTIME_CALL FFileSystemCStrToPath(const char* text, HostPath* out);

// Replaces *path with a new copy of it; on failure *path is left as it was.
HostError HOST_RUNTIME_CALL FPathToPath(HostPath* path);

// Copies the path's last name, NUL-terminated, into name (kHostNameCapacity bytes);
// kHostPathKindError when the path has no name (a root, an empty or a non-path).
HostError HOST_RUNTIME_CALL FNamePtr(HostPath path, char* name);

// Makes dir the folder of path (the path without its last name); dir may be path itself.
// kHostPathKindError, with dir unchanged, when the path has no name.
HostError HOST_RUNTIME_CALL FDirName(HostPath path, HostPath dir);

// 0 when nothing exists at the path, 1 for a file, 2 for a folder. Only absolute and
// network paths name a place; every other path, and an unknown one, gives 0.
int32_t HOST_RUNTIME_CALL FExists(HostPath path);

// Destroys *path and sets it to null; a null *path is no error.
HostError HOST_RUNTIME_CALL FDestroyPath(HostPath* path);

// 1 when the path is of the kind, else 0 (also for an unknown path).
int32_t HOST_RUNTIME_CALL FIsAPathOfType(HostPath path, int32_t kind);

// A host archive (and a host library, an archive whose file name ends in ".ovlib") is a
// text file whose first line is HOST_ARCHIVE_SIGNATURE and whose further lines name its
// members, one relative path a line; members are compared without regard to case or to
// the kind of separator.
#define HOST_ARCHIVE_SIGNATURE "OVRT-ARCHIVE 1"

// 0 when the file at folder is a host archive holding the member name; otherwise
// kHostFileNotFound, kHostNotAnArchive, kHostNotInArchive or kHostArgumentError.
// No flags are defined: flags must be 0.
HostError HOST_RUNTIME_CALL FileInArchive(HostPath folder, const char* name, int32_t flags);

// 0 when an ancestor of the path is a host library (the nearest to the root decides) whose
// members include the rest of the path; kHostFileNotFound when no ancestor is a library,
// kHostNotInArchive when the library lacks the member.
HostError HOST_RUNTIME_CALL FileInOVLibp(HostPath path);

// Fills buffer (256 bytes) with the name of the user-interface language as a length-prefixed
// text (first byte the length): the environment variable OVRT_LANGUAGE when it is set, else
// "Japanese", "ChineseS" or "ChineseT" for those user-interface languages of Windows and
// "English" for every other.
void HOST_RUNTIME_CALL GetLangStr(unsigned char* buffer);

#ifdef __cplusplus
}
#endif

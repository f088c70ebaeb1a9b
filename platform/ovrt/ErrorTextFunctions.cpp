/*
 * Looks up the text for a host error code and writes it into a handle as a 32-bit length followed
 * by the characters, without a NUL. The caller may pass a null handle, which is then created, or
 * an existing one, which is resized to fit. The result is 1 when the text was written and 0
 * otherwise, also for a code that is not in the table.
 */
#include "HostHandleTable.h"

#include <cstdint>
#include <cstring>

namespace {

struct ErrorText {
    HostError code;
    const char* text;
};

constexpr ErrorText kErrorTexts[] = {
    {kHostNoError, "No error."},
    {kHostArgumentError, "An argument is not valid."},
    {kHostMemoryFull, "Not enough memory to complete this operation."},
    {kHostPathKindError, "The path is not of a kind that this operation accepts."},
    {kHostFileNotFound, "The file or folder does not exist."},
    {kHostNotAnArchive, "The file is not a host archive."},
    {kHostNotInArchive, "The archive holds no member of that name."},
};

const char* FindErrorText(HostError code) {
    for (const ErrorText& entry : kErrorTexts) {
        if (entry.code == code) {
            return entry.text;
        }
    }
    return nullptr;
}

} // namespace

extern "C" int32_t HOST_RUNTIME_CALL GGetOneErrorCode(HostError code, HostHandle* text) {
    const char* found = FindErrorText(code);
    if (text == nullptr || found == nullptr) {
        return 0;
    }
    const auto length = static_cast<std::int32_t>(std::strlen(found));
    // Length field plus characters: "No error." has 9, so its block takes 13 bytes.
    const std::size_t size = sizeof(std::int32_t) + length;
    auto& handles = ovrt::HostHandleTable::Instance();
    if (*text == nullptr) {
        HostHandle created = handles.Create(size);
        if (created == nullptr) {
            return 0;
        }
        *text = created;
    } else if (handles.Resize(*text, size) != kHostNoError) {
        return 0;
    }
    // The block pointer is read only now because Resize may have moved the block.
    unsigned char* block = **text;
    std::memcpy(block, &length, sizeof length);
    std::memcpy(block + sizeof length, found, length);
    return 1;
}

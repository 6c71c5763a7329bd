#pragma once

#include <cstdint>

namespace iff {

// The error codes of the resource-file library and the memory handles. Files and
// handles keep the last one; 0 is success. The numbers are fixed: callers and
// logs rely on them.
enum ResError : std::int32_t {
    kNoError = 0,
    kErrBadChunk = -1,  // wrong type at the recorded offset, or payload size out of range
    kErrDeleteFailed = -39,
    kErrNoFileToDelete = -40,
    kErrCreateFailed = -42,
    kErrFileExists = -43,
    kErrReadOnly = -45,
    kErrShortWrite = -46,
    kErrAlreadyOpen = -47,
    kErrShortRead = -48,  // also a failed seek, and a recon read past the end of its body
    kErrNotOpen = -49,
    kErrOpenFailed = -50,  // also flush or truncate failed, or the operation is not available
    kErrNoVariants = -91,
    kErrTypeRefused = -92,
    kErrNotIFF = -93,  // not a file of this layout, or an unsupported 2.x version
    kErrNoWritableMember = -94,
    kErrNotSupported = -95,
    kErrNotFound = -98,      // by type and id or index; unknown handle in name/type/id/variant queries
    kErrNameNotFound = -99,  // by name; unknown handle in release, write, remove, rename, native query
    kErrTypeIndex = -100,
    kErrHandleLocked = -198,
    kErrHandleNotLive = -199,
    kErrOutOfMemory = -200,
    kErrNoKindApplies = -250,
};

// What `error` means, in words for the user ("the file ends early or could not be read"):
// messages give these, never the number.
const char* ResErrorText(std::int32_t error);

}  // namespace iff

#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "iff/ResError.h"

// Memory handles: one owned heap block of known size, locked to get at it,
// resized while unlocked, disposed by its owner. New blocks are filled with 0xA3,
// and that byte reaches the disk in fields no writer sets (the recon pad byte).
// The live set and the last error are process-wide; one thread only.

namespace iff {

struct HandleRecord;
using Handle = HandleRecord*;

inline constexpr std::uint8_t kHandleFill = 0xA3;

// Null with kErrOutOfMemory when the block cannot be had. Size 0 is allowed.
Handle NewHandle(std::uint32_t size);
// A handle that is not live gives kErrHandleNotLive and frees nothing.
void DisposeHandle(Handle handle);
// Increments the lock count; a size-0 handle gives an address that must not be
// dereferenced and keeps its count.
void* LockHandle(Handle handle);
Handle UnlockHandle(Handle handle);
std::uint32_t GetHandleSize(Handle handle);
// kErrHandleLocked while locked; kErrOutOfMemory keeps the old block. Grown bytes read 0xA3.
std::int32_t SetHandleSize(Handle handle, std::uint32_t size);
// The result of the most recent handle operation: 0, -198, -199 or -200.
std::int32_t HandleError();
// The host's errno when the last handle operation ran out of memory.
std::int32_t HandleSystemError();

// Whether the handle is live (created and not yet disposed).
bool IsLiveHandle(Handle handle);
// The block's bytes without touching the lock count; empty for a dead handle.
std::span<std::uint8_t> HandleBytes(Handle handle);
// Number of live handles: tests use it to prove nothing leaks.
std::size_t LiveHandleCount();

struct HandleDisposer {
    void operator()(HandleRecord* handle) const { DisposeHandle(handle); }
};
// For callers that own a handle for a scope.
using OwnedHandle = std::unique_ptr<HandleRecord, HandleDisposer>;

}  // namespace iff

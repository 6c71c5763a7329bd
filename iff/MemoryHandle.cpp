/*
 * Memory handles, each a heap HandleRecord holding a malloc'd block, its size and a lock count.
 * Every created record goes into one process-wide set, and every operation checks that set to
 * reject dead handles. Each call resets the shared error to kNoError first; running out of memory
 * also records errno. Blocks are filled with kHandleFill when allocated, grown and freed, and a
 * size-0 handle holds null data.
 */
#include "iff/MemoryHandle.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <unordered_set>

namespace iff {

struct HandleRecord {
    std::uint8_t* data = nullptr;
    std::uint32_t size = 0;
    // Only LockHandle and UnlockHandle change it; SetHandleSize refuses to resize while it is
    // above zero.
    std::int16_t lockCount = 0;
};

namespace {

// Process-wide handle state. A set stands in for the live list: the question
// asked of it is only "is this handle live", and files hold tens of thousands.
struct HandleState {
    std::unordered_set<HandleRecord*> live;
    std::int32_t error = kNoError;
    std::int32_t systemError = 0;
};

HandleState& State()
{
    // A function-local static, built on first use.
    static HandleState state;
    return state;
}

std::int32_t Fail(std::int32_t error)
{
    State().error = error;
    return error;
}

// Address handed out for size-0 blocks: non-null, never to be dereferenced.
std::uint8_t g_emptyBlock;

}  // namespace

Handle NewHandle(std::uint32_t size)
{
    HandleState& state = State();
    state.error = kNoError;
    // errno is cleared so that systemError reflects only this allocation.
    errno = 0;
    std::uint8_t* data = nullptr;
    if (size > 0) {
        data = static_cast<std::uint8_t*>(std::malloc(size));
        if (!data) {
            state.systemError = errno;
            Fail(kErrOutOfMemory);
            return nullptr;
        }
        std::memset(data, kHandleFill, size);
    }
    // With nothrow, a failed record allocation becomes kErrOutOfMemory instead of an exception,
    // and the block already taken is freed.
    auto* record = new (std::nothrow) HandleRecord{data, size, 0};
    if (!record) {
        std::free(data);
        state.systemError = ENOMEM;
        Fail(kErrOutOfMemory);
        return nullptr;
    }
    state.live.insert(record);
    return record;
}

bool IsLiveHandle(Handle handle) { return handle && State().live.count(handle) != 0; }

void DisposeHandle(Handle handle)
{
    HandleState& state = State();
    state.error = kNoError;
    // A null handle is looked up as end(), so it reports kErrHandleNotLive like any dead handle.
    auto it = handle ? state.live.find(handle) : state.live.end();
    if (it == state.live.end()) {
        Fail(kErrHandleNotLive);
        return;
    }
    state.live.erase(it);
    if (handle->data) {
        std::memset(handle->data, kHandleFill, handle->size);
        std::free(handle->data);
    }
    delete handle;
}

void* LockHandle(Handle handle)
{
    State().error = kNoError;
    if (!IsLiveHandle(handle)) {
        Fail(kErrHandleNotLive);
        return nullptr;
    }
    // Size-0 handles get the sentinel address and no count, matching UnlockHandle, which skips the
    // decrement for them.
    if (handle->size == 0)
        return &g_emptyBlock;
    ++handle->lockCount;
    return handle->data;
}

Handle UnlockHandle(Handle handle)
{
    State().error = kNoError;
    if (!IsLiveHandle(handle)) {
        Fail(kErrHandleNotLive);
        return handle;
    }
    if (handle->size != 0)
        --handle->lockCount;
    return handle;
}

std::uint32_t GetHandleSize(Handle handle)
{
    State().error = kNoError;
    if (!IsLiveHandle(handle)) {
        Fail(kErrHandleNotLive);
        return 0;
    }
    return handle->size;
}

std::int32_t SetHandleSize(Handle handle, std::uint32_t size)
{
    HandleState& state = State();
    state.error = kNoError;
    if (!IsLiveHandle(handle))
        return Fail(kErrHandleNotLive);
    if (handle->lockCount > 0)
        return Fail(kErrHandleLocked);
    if (size == handle->size)
        return kNoError;
    // Shrinking to zero frees the block and leaves data null, the same state NewHandle(0)
    // produces.
    if (size == 0) {
        std::memset(handle->data, kHandleFill, handle->size);
        std::free(handle->data);
        handle->data = nullptr;
        handle->size = 0;
        return kNoError;
    }
    errno = 0;
    // realloc leaves the old block in place on failure, so the handle stays usable. Growing 10
    // bytes to 16 fills bytes 10 to 15.
    auto* data = static_cast<std::uint8_t*>(std::realloc(handle->data, size));
    if (!data) {
        state.systemError = errno;
        return Fail(kErrOutOfMemory);
    }
    if (size > handle->size)
        std::memset(data + handle->size, kHandleFill, size - handle->size);
    handle->data = data;
    handle->size = size;
    return kNoError;
}

std::int32_t HandleError() { return State().error; }

std::int32_t HandleSystemError() { return State().systemError; }

std::span<std::uint8_t> HandleBytes(Handle handle)
{
    // Size 0 gives an empty span, so callers never see the null data pointer.
    if (!IsLiveHandle(handle) || handle->size == 0)
        return {};
    return {handle->data, handle->size};
}

std::size_t LiveHandleCount() { return State().live.size(); }

}  // namespace iff

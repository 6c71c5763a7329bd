#include "foundation/GAlloc.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

namespace {

constexpr char kHeadLive[4] = {'G', 'M', 'E', 'M'};
constexpr char kHeadFreed[4] = {'G', 'F', 'R', 'E'};
constexpr char kTail[4] = {'G', 'E', 'N', 'D'};
constexpr size_t kHeader = 8;

// The original read the sentinels of whatever pointer it was given, including blocks
// already returned to the heap. To give the same answers without reading memory we do
// not own, every payload handed out is remembered with its real size, and so is every
// payload released until the heap hands its address out again.
struct Registry {
    std::unordered_map<const void*, int32_t> live;
    std::unordered_set<const void*> released;
};

Registry& Blocks()
{
    static Registry registry;
    return registry;
}

void PutSize(unsigned char* at, int32_t size)
{
    auto value = static_cast<uint32_t>(size);
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<unsigned char>(value >> (8 * i));
}

int32_t GetSize(const unsigned char* at)
{
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value |= uint32_t(at[i]) << (8 * i);
    return static_cast<int32_t>(value);
}

}  // namespace

extern "C" void* galloc(int32_t size)
{
    if (size <= 0) {
        std::printf("galloc - INVALID SIZE %ld\n", static_cast<long>(size));
        return nullptr;
    }
    auto* block = static_cast<unsigned char*>(std::malloc(size_t(size) + 12));
    if (!block) {
        std::printf("galloc - FAILED. OUT OF MEMORY. SIZE REQUESTED %ld\n", static_cast<long>(size));
        return nullptr;
    }
    std::memcpy(block, kHeadLive, 4);
    PutSize(block + 4, size);
    std::memcpy(block + kHeader + size, kTail, 4);
    unsigned char* payload = block + kHeader;
    Blocks().released.erase(payload);
    Blocks().live[payload] = size;
    return payload;
}

extern "C" int32_t gfree(void* payload)
{
    auto value = reinterpret_cast<intptr_t>(payload);
    if (value > -2048 && value < 2048) {
        std::printf("gfree - ATTEMPT TO FREE NULL POINTER\n");
        return 0;
    }
    Registry& blocks = Blocks();
    auto found = blocks.live.find(payload);
    if (found == blocks.live.end()) {
        if (blocks.released.contains(payload))
            std::printf("gfree - ATTEMPT TO FREE MEMORY TWICE\n");
        else
            std::printf("gfree - SENTINAL CORRUPTED; PROBABLE MEMORY DATA CORRUPTION\n");
        return 0;
    }

    auto* block = static_cast<unsigned char*>(payload) - kHeader;
    int32_t size = GetSize(block + 4);
    // A size word overwritten by the caller would send the tail check elsewhere; only
    // the size the block really has is trusted.
    bool accepted = std::memcmp(block, kHeadLive, 4) == 0 && size == found->second
        && size < foundation::kGuardedBlockLimit && std::memcmp(block + kHeader + size, kTail, 4) == 0;
    if (!accepted) {
        if (std::memcmp(block, kHeadFreed, 4) == 0)
            std::printf("gfree - ATTEMPT TO FREE MEMORY TWICE\n");
        else
            std::printf("gfree - SENTINAL CORRUPTED; PROBABLE MEMORY DATA CORRUPTION\n");
        return 0;
    }
    std::memcpy(block, kHeadFreed, 4);
    blocks.live.erase(found);
    blocks.released.insert(payload);
    std::free(block);
    return 1;
}

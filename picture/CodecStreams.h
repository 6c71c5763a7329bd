#pragma once

#include "pixlode/PixlodeApi.h"

#include <cstdint>

// The program's side of the codec contract: the ten stream and memory callbacks. A
// stream handle points to a stream record held in a guarded block (foundation/GAlloc.h).

namespace picture {

constexpr int32_t kStreamBufferSize = 8192;

// The table installed into the codec; the entries below in this order.
const PixlodeCallbacks& CodecCallbacks();

void* StreamOpenRead(const char* name);   // "con:" is standard input
void* StreamOpenWrite(const char* name);  // "con:" is standard output
int32_t StreamClose(void* stream);        // 1 also for no stream
int32_t StreamRead(void* stream, void* buffer, int32_t count);
int32_t StreamWrite(void* stream, const void* buffer, int32_t count);
int32_t StreamSeek(void* stream, int32_t offset);
int32_t StreamSize(void* stream);
int32_t StreamTell(void* stream);
void* CodecAllocate(int32_t bytes);
int32_t CodecRelease(void* block);

}  // namespace picture

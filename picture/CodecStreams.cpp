/*
 * Gives the codec library its file and memory callbacks. Each open builds a stream record in a
 * guarded block and adds it to a live set. Every later call first checks its handle against that
 * set, so an unknown handle just gets 0. Reads pass through the record's buffer, which holds one
 * window of the file, and track where the C file stands so no seek is repeated; large reads skip
 * the buffer. Writes go straight to the C file. Close flushes or closes the file, drops the record
 * from the set and frees its block.
 */
#include "picture/CodecStreams.h"

#include "foundation/GAlloc.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <new>
#include <unordered_set>

namespace picture {

namespace {

struct StreamRecord {
    std::FILE* file = nullptr;
    bool standard = false;  // stdin or stdout: never closed by us
    bool writing = false;
    // The offset the codec sees. In read mode seeks clamp it to [0, size] and reads stop at size.
    // In write mode it saturates at INT32_MAX.
    int32_t position = 0;
    // Read mode: measured once at opening. Write mode: the furthest position written so far.
    int32_t size = 0;
    // Read mode: the bytes [bufferStart, bufferStart + bufferCount) of the file.
    int32_t bufferStart = 0;
    int32_t bufferCount = 0;
    // Where the C file stands, so reading on from there needs no seek; -1: not known.
    int32_t filePosition = 0;
    unsigned char buffer[kStreamBufferSize];
};

// The codec hands our handles back to us; one that is not a live record of ours (closed
// already, or never ours) is refused without being read.
std::unordered_set<StreamRecord*>& LiveRecords()
{
    static std::unordered_set<StreamRecord*> records;
    return records;
}

StreamRecord* Record(void* stream)
{
    auto* record = static_cast<StreamRecord*>(stream);
    // Only set membership is tested, so a closed or foreign handle is never dereferenced.
    return LiveRecords().contains(record) ? record : nullptr;
}

StreamRecord* NewRecord(std::FILE* file, bool standard, bool writing)
{
    void* block = galloc(int32_t(sizeof(StreamRecord)));
    if (!block)
        return nullptr;
    // galloc gives raw memory, so the record is built in place and StreamClose destroys it
    // explicitly before gfree.
    auto* record = new (block) StreamRecord;
    record->file = file;
    record->standard = standard;
    record->writing = writing;
    LiveRecords().insert(record);
    return record;
}

// Only the first four characters are compared, so any name starting with "con:" means the console.
bool IsConsole(const char* name) { return std::strncmp(name, "con:", 4) == 0; }

}  // namespace

void* StreamOpenRead(const char* name)
{
    if (!name)
        return nullptr;
    bool console = IsConsole(name);
    std::FILE* file = console ? stdin : std::fopen(name, "rb");
    if (!file)
        return nullptr;
    // Positions are 32-bit in the codec contract: larger files are not opened.
    long size = 0;
    // When seeking fails, as on a pipe, size stays 0 and every read returns nothing.
    if (std::fseek(file, 0, SEEK_END) == 0) {
        size = std::ftell(file);
        // Rewinds to the start, which matches the record's initial filePosition of 0.
        std::fseek(file, 0, SEEK_SET);
    }
    if (size < 0)
        size = 0;
    if (size > INT32_MAX) {
        if (!console)
            std::fclose(file);
        return nullptr;
    }
    StreamRecord* record = NewRecord(file, console, false);
    if (!record) {
        if (!console)
            std::fclose(file);
        return nullptr;
    }
    record->size = int32_t(size);
    return record;
}

void* StreamOpenWrite(const char* name)
{
    if (!name)
        return nullptr;
    bool console = IsConsole(name);
    std::FILE* file = console ? stdout : std::fopen(name, "w+b");
    if (!file)
        file = std::fopen(name, "wb");
    if (!file)
        return nullptr;
    StreamRecord* record = NewRecord(file, console, true);
    // stdout is never closed, even when no record could be made.
    if (!record && !console)
        std::fclose(file);
    return record;
}

int32_t StreamClose(void* stream)
{
    if (!stream)
        return 1;
    StreamRecord* record = Record(stream);
    if (!record)
        return 0;
    bool closed = record->standard ? std::fflush(record->file) == 0 : std::fclose(record->file) == 0;
    LiveRecords().erase(record);
    record->~StreamRecord();
    // Returns 1 only when both the close and the free succeed. The record has left the set either
    // way, so closing the same handle again returns 0.
    return closed && gfree(record) == 1 ? 1 : 0;
}

namespace {

// `count` bytes of the file from the record's position into `into`; what arrived.
int32_t ReadFile(StreamRecord& record, unsigned char* into, int32_t count)
{
    // Seeks only when the C file is not already at the position. A failed seek leaves filePosition
    // at -1, so the next read seeks again.
    if (record.filePosition != record.position) {
        record.filePosition = -1;
        if (std::fseek(record.file, record.position, SEEK_SET) != 0)
            return 0;
        record.filePosition = record.position;
    }
    const auto got = int32_t(std::fread(into, 1, size_t(count), record.file));
    record.filePosition += got;
    return got;
}

}  // namespace

int32_t StreamRead(void* stream, void* buffer, int32_t count)
{
    StreamRecord* record = Record(stream);
    if (!record || record->writing || !buffer || count <= 0)
        return 0;
    auto* out = static_cast<unsigned char*>(buffer);
    int32_t delivered = 0;
    while (delivered < count && record->position < record->size) {
        int32_t offset = record->position - record->bufferStart;
        if (offset < 0 || offset >= record->bufferCount) {
            const int32_t left = std::min(count - delivered, record->size - record->position);
            // Example with an 8192-byte buffer: asking for 20000 bytes with nothing buffered reads
            // 16384 directly. The next pass refills the buffer and copies the remaining 3616.
            if (left >= kStreamBufferSize) {
                // A large read goes straight to the caller, whole buffers at a time, never
                // past the size taken at opening; the buffer keeps nothing of it.
                const int32_t whole = left / kStreamBufferSize * kStreamBufferSize;
                const int32_t got = ReadFile(*record, out + delivered, whole);
                // The empty window now starts at the new position, so the next pass refills from
                // there.
                record->bufferStart = record->position += got;
                record->bufferCount = 0;
                delivered += got;
                if (got < whole)
                    break;
                continue;
            }
            // Refill at the position, never past the size taken at opening.
            int32_t want = std::min(kStreamBufferSize, record->size - record->position);
            record->bufferStart = record->position;
            record->bufferCount = ReadFile(*record, record->buffer, want);
            // A failed or empty refill ends the read with what was already delivered.
            if (record->bufferCount == 0)
                break;
            offset = 0;
        }
        int32_t take = std::min(count - delivered, record->bufferCount - offset);
        std::memcpy(out + delivered, record->buffer + offset, size_t(take));
        delivered += take;
        record->position += take;
    }
    return delivered;
}

int32_t StreamWrite(void* stream, const void* buffer, int32_t count)
{
    StreamRecord* record = Record(stream);
    if (!record || !record->writing || !buffer || count <= 0)
        return 0;
    auto written = int32_t(std::fwrite(buffer, 1, size_t(count), record->file));
    // The position advances by the requested count, saturating rather than wrapping. Size follows
    // the furthest position.
    if (int64_t(record->position) + count > INT32_MAX)
        record->position = INT32_MAX;
    else
        record->position += count;
    record->size = std::max(record->size, record->position);
    return written;
}

int32_t StreamSeek(void* stream, int32_t offset)
{
    StreamRecord* record = Record(stream);
    if (!record)
        return 0;
    if (record->writing) {
        // A negative offset moves the position to 0 and returns 0 without touching the file.
        if (offset < 0) {
            record->position = 0;
            return 0;
        }
        record->position = offset;
        return std::fseek(record->file, offset, SEEK_SET) == 0 ? 1 : 0;
    }
    // Example: seeking to size + 10 lands at size, after which reads return 0.
    offset = std::clamp(offset, 0, record->size);
    // Inside the buffered window only the position moves; there is no file I/O.
    if (offset >= record->bufferStart && offset < record->bufferStart + record->bufferCount) {
        record->position = offset;
        return 1;
    }
    // Otherwise the buffer is emptied at the offset, and the file is sought only if it is not
    // already there.
    record->bufferStart = offset;
    record->bufferCount = 0;
    record->position = offset;
    if (record->filePosition == offset)
        return 1;
    record->filePosition = -1;
    if (std::fseek(record->file, offset, SEEK_SET) != 0)
        return 0;
    record->filePosition = offset;
    return 1;
}

int32_t StreamSize(void* stream)
{
    StreamRecord* record = Record(stream);
    return record ? record->size : 0;
}

int32_t StreamTell(void* stream)
{
    StreamRecord* record = Record(stream);
    return record ? record->position : 0;
}

void* CodecAllocate(int32_t bytes) { return galloc(bytes); }

int32_t CodecRelease(void* block) { return gfree(block); }

const PixlodeCallbacks& CodecCallbacks()
{
    // The entries must follow the field order of PixlodeCallbacks, since aggregate initialization
    // assigns them positionally.
    static const PixlodeCallbacks table{StreamOpenRead, StreamOpenWrite, StreamClose, StreamRead,    StreamWrite,
                                        StreamSeek,     StreamSize,      StreamTell,  CodecAllocate, CodecRelease};
    return table;
}

}  // namespace picture

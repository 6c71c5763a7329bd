#include "iff/ChunkSpace.h"

#include <algorithm>
#include <array>
#include <climits>
#include <vector>

namespace iff {

namespace {

// A free chunk header of our own making: the fields the placement rules leave
// open are id 0 and an empty label (1.0: no name), so equal edits give equal bytes.
ChunkHeader FreeHeader(std::uint32_t size)
{
    ChunkHeader header;
    header.type = kTypeFree;
    header.size = size;
    header.flags = kFlagFree;
    return header;
}

// Adds without overflow trouble: a hostile file may claim any sizes.
void CountFree(ChunkSpaceState& state, std::int64_t bytes)
{
    std::int64_t sum = static_cast<std::int64_t>(state.freeBytes) + bytes;
    state.freeBytes = static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, INT32_MIN, INT32_MAX));
}

std::int32_t MoveBytes(FlatFile& file, ChunkSpaceState& state, std::int32_t from, std::int32_t to, std::int64_t count)
{
    std::vector<std::uint8_t> block(static_cast<std::size_t>(std::min<std::int64_t>(count, kCompactBlockSize)));
    state.changed = true;
    for (std::int64_t done = 0; done < count;) {
        auto n = static_cast<std::int32_t>(std::min<std::int64_t>(count - done, kCompactBlockSize));
        std::int32_t error = file.FlatSeek(static_cast<std::int32_t>(from + done));
        if (!error)
            error = file.FlatRead(block.data(), n);
        if (!error)
            error = file.FlatSeek(static_cast<std::int32_t>(to + done));
        if (!error)
            error = file.FlatWrite(block.data(), n);
        if (error)
            return error;
        done += n;
    }
    return kNoError;
}

}  // namespace

std::int32_t ReadChunkHeaderAt(FlatFile& file, Layout layout, std::int64_t position, ChunkHeader& header)
{
    if (position < 0 || position > INT32_MAX)
        return kErrShortRead;
    std::array<std::uint8_t, kChunkHeaderSize2> bytes;
    const std::int32_t size = ChunkHeaderSize(layout);
    std::int32_t error = file.FlatSeek(static_cast<std::int32_t>(position));
    if (!error)
        error = file.FlatRead(bytes.data(), size);
    if (error)
        return error;
    ByteReader reader{std::span(bytes).first(static_cast<std::size_t>(size))};
    header = *ReadChunkHeader(reader, layout);
    return kNoError;
}

std::int32_t WriteChunkHeaderAt(FlatFile& file, Layout layout, ChunkSpaceState& state, std::int32_t position,
                                const ChunkHeader& header)
{
    std::array<std::uint8_t, kChunkHeaderSize2> bytes;
    const std::int32_t size = ChunkHeaderSize(layout);
    ByteWriter writer{std::span(bytes).first(static_cast<std::size_t>(size))};
    WriteChunkHeader(writer, layout, header);
    std::int32_t error = file.FlatSeekExtend(position);
    if (error)
        return error;
    state.changed = true;
    return file.FlatWrite(bytes.data(), size);
}

std::int32_t FreeChunkAt(FlatFile& file, Layout layout, ChunkSpaceState& state, std::int32_t position)
{
    ChunkHeader header;
    if (std::int32_t error = ReadChunkHeaderAt(file, layout, position, header))
        return error;
    bool wasFree = header.flags & kFlagFree;
    header.type = kTypeFree;
    header.flags |= kFlagFree;
    if (std::int32_t error = WriteChunkHeaderAt(file, layout, state, position, header))
        return error;
    if (!wasFree)
        CountFree(state, header.size);
    return kNoError;
}

std::int32_t AllocateChunk(FlatFile& file, Layout layout, ChunkSpaceState& state, std::uint32_t needed,
                           std::int32_t& position)
{
    const std::int64_t headerSize = ChunkHeaderSize(layout);
    std::int64_t at = state.nextFit >= 0 ? state.nextFit : kFileHeaderSize;
    std::int64_t end = -1;  // where to append
    for (;;) {
        ChunkHeader header;
        if (ReadChunkHeaderAt(file, layout, at, header) != kNoError) {
            // The end of the chunk list: normally the end of the file. A last chunk
            // claiming more than the file holds does not push new chunks out there.
            std::int32_t fileSize = 0;
            if (std::int32_t error = file.FlatSize(fileSize))
                return error;
            end = std::min<std::int64_t>(at, fileSize);
            break;
        }
        if (header.size < headerSize) {
            // A chunk that cannot be walked past ends the list; what lies behind it
            // (reachable through a map only) is kept, and new chunks go to the file's end.
            std::int32_t fileSize = 0;
            if (std::int32_t error = file.FlatSize(fileSize))
                return error;
            end = fileSize;
            break;
        }
        state.nextFit = static_cast<std::int32_t>(at);
        if (header.flags & kFlagFree) {
            std::int64_t merged = header.size;
            for (;;) {
                ChunkHeader next;
                if (ReadChunkHeaderAt(file, layout, at + merged, next) != kNoError
                    || !(next.flags & kFlagFree) || next.size < headerSize || merged + next.size > UINT32_MAX)
                    break;
                merged += next.size;
            }
            if (merged != header.size) {
                header.size = static_cast<std::uint32_t>(merged);
                if (std::int32_t error = WriteChunkHeaderAt(file, layout, state, static_cast<std::int32_t>(at), header))
                    return error;
            }
            if (header.size == needed) {
                CountFree(state, -static_cast<std::int64_t>(needed));
                position = static_cast<std::int32_t>(at);
                return kNoError;
            }
            if (header.size >= needed + headerSize) {
                ChunkHeader rest = FreeHeader(header.size - needed);
                if (std::int32_t error
                    = WriteChunkHeaderAt(file, layout, state, static_cast<std::int32_t>(at + needed), rest))
                    return error;
                header.size = needed;
                if (std::int32_t error = WriteChunkHeaderAt(file, layout, state, static_cast<std::int32_t>(at), header))
                    return error;
                CountFree(state, -static_cast<std::int64_t>(needed));
                position = static_cast<std::int32_t>(at);
                return kNoError;
            }
        }
        at += header.size;
    }
    if (end + needed > INT32_MAX)
        return kErrShortWrite;  // past what 32-bit offsets can hold
    state.nextFit = static_cast<std::int32_t>(end);
    // The placeholder claims the space, so a write that fails later leaves free space behind.
    if (std::int32_t error = WriteChunkHeaderAt(file, layout, state, static_cast<std::int32_t>(end), FreeHeader(needed)))
        return error;
    position = static_cast<std::int32_t>(end);
    return kNoError;
}

std::int32_t CompactChunks(FlatFile& file, Layout layout, ChunkSpaceState& state, bool dropMaps,
                           std::span<std::int32_t* const> offsets)
{
    const std::int64_t headerSize = ChunkHeaderSize(layout);
    std::int32_t fileSize = 0;
    if (std::int32_t error = file.FlatSize(fileSize))
        return error;

    std::vector<std::int32_t*> byOffset(offsets.begin(), offsets.end());
    std::sort(byOffset.begin(), byOffset.end(), [](std::int32_t* a, std::int32_t* b) { return *a < *b; });
    auto shift = [&](std::int64_t from, std::int64_t to, std::int64_t gap) {
        // Offsets in [from, to) move down by gap.
        auto first = std::lower_bound(byOffset.begin(), byOffset.end(), from,
                                      [](std::int32_t* p, std::int64_t v) { return *p < v; });
        for (auto it = first; it != byOffset.end() && **it < to; ++it)
            **it = static_cast<std::int32_t>(**it - gap);
    };

    // Offsets are fixed after all moves so that the sorted order stays valid while walking.
    struct Move {
        std::int64_t from, to, gap;
    };
    std::vector<Move> moves;
    std::int64_t at = kFileHeaderSize;
    std::int64_t gap = 0;
    for (;;) {
        ChunkHeader header;
        if (ReadChunkHeaderAt(file, layout, at, header) != kNoError || header.size < headerSize
            || at + header.size > fileSize)
            break;
        if ((header.flags & kFlagFree) || (dropMaps && header.type == kTypeMap)) {
            gap += header.size;
        } else if (gap > 0) {
            if (std::int32_t error = MoveBytes(file, state, static_cast<std::int32_t>(at),
                                               static_cast<std::int32_t>(at - gap), header.size))
                return error;
            moves.push_back({at, at + header.size, gap});
        }
        at += header.size;
    }
    // Bytes the walk could not enter (a broken chunk) are kept whole and moved with the rest.
    if (gap > 0 && at < fileSize) {
        if (std::int32_t error = MoveBytes(file, state, static_cast<std::int32_t>(at),
                                           static_cast<std::int32_t>(at - gap), fileSize - at))
            return error;
        moves.push_back({at, static_cast<std::int64_t>(INT32_MAX) + 1, gap});
    }
    for (const Move& move : moves)
        shift(move.from, move.to, move.gap);
    if (gap > 0) {
        if (std::int32_t error = file.FlatSetSize(static_cast<std::int32_t>(fileSize - gap)))
            return error;
        state.changed = true;
    }
    state.freeBytes = 0;
    state.nextFit = -1;
    return kNoError;
}

}  // namespace iff

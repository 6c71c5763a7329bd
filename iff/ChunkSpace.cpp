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

// Rewrites type, size, id and flags of the chunk at `position` and nothing after them:
// freeing and merging keep the stored label (or 1.0 name key) byte for byte, also in
// foreign files whose labels carry bytes after their first zero.
std::int32_t WriteChunkFieldsAt(FlatFile& file, ChunkSpaceState& state, std::int32_t position,
                                const ChunkHeader& header)
{
    constexpr std::int32_t kFieldsSize = 12;
    std::array<std::uint8_t, kFieldsSize> bytes;
    foundation::ByteWriter writer{std::span(bytes)};
    writer.tag(header.type);
    writer.u32be(header.size);
    writer.i16be(header.id);
    writer.u16be(header.flags);
    if (std::int32_t error = file.FlatSeek(position))
        return error;
    state.changed = true;
    return file.FlatWrite(bytes.data(), kFieldsSize);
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

std::int32_t ChunkWalker::Read(std::int64_t position, ChunkHeader& header)
{
    constexpr std::int64_t kWindowSize = 65536;
    const std::int64_t size = ChunkHeaderSize(m_layout);
    if (position < 0 || position > INT32_MAX)
        return kErrShortRead;
    if (m_start < 0 || position < m_start || position + size > m_start + static_cast<std::int64_t>(m_window.size())) {
        m_start = -1;
        std::int32_t fileSize = 0;
        if (std::int32_t error = m_file.FlatSize(fileSize))
            return error;
        std::int64_t available = fileSize - position;
        if (available < size)
            return kErrShortRead;
        m_window.resize(static_cast<std::size_t>(std::min(available, kWindowSize)));
        std::int32_t error = m_file.FlatSeek(static_cast<std::int32_t>(position));
        if (!error)
            error = m_file.FlatRead(m_window.data(), static_cast<std::int32_t>(m_window.size()));
        if (error)
            return error;
        m_start = position;
    }
    foundation::ByteReader reader(
        std::span<const std::uint8_t>(m_window).subspan(static_cast<std::size_t>(position - m_start)));
    header = *ReadChunkHeader(reader, m_layout);
    return kNoError;
}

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
    foundation::ByteReader reader{std::span(bytes).first(static_cast<std::size_t>(size))};
    header = *ReadChunkHeader(reader, layout);
    return kNoError;
}

std::int32_t WriteChunkHeaderAt(FlatFile& file, Layout layout, ChunkSpaceState& state, std::int32_t position,
                                const ChunkHeader& header)
{
    std::array<std::uint8_t, kChunkHeaderSize2> bytes;
    const std::int32_t size = ChunkHeaderSize(layout);
    foundation::ByteWriter writer{std::span(bytes).first(static_cast<std::size_t>(size))};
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
    if (std::int32_t error = WriteChunkFieldsAt(file, state, position, header))
        return error;
    if (!wasFree)
        CountFree(state, header.size);
    return kNoError;
}

std::int32_t AllocateChunk(FlatFile& file, Layout layout, ChunkSpaceState& state, std::uint32_t needed,
                           std::int32_t& position)
{
    const std::int64_t headerSize = ChunkHeaderSize(layout);
    ChunkWalker walker(file, layout);
    std::int64_t at = state.nextFit >= 0 ? state.nextFit : kFileHeaderSize;
    std::int64_t end = -1;  // where to append
    for (;;) {
        ChunkHeader header;
        if (walker.Read(at, header) != kNoError) {
            // The end of the chunk list: normally the end of the file. A last chunk
            // claiming more than the file holds does not push new chunks out there.
            std::int32_t fileSize = 0;
            if (std::int32_t error = file.FlatSize(fileSize))
                return error;
            // A 1.0 file has no map: its scan would jump over a chunk put inside the
            // space the last chunk claims.
            if (layout == Layout::V10 && at > fileSize)
                return kErrBadChunk;
            end = std::min<std::int64_t>(at, fileSize);
            break;
        }
        if (header.size < headerSize) {
            // A chunk that cannot be walked past ends the list; what lies behind it
            // (reachable through a map only) is kept, and new chunks go to the file's end.
            // A 1.0 file has no map, so nothing put there could ever be found again.
            if (layout == Layout::V10)
                return kErrBadChunk;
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
                if (walker.Read(at + merged, next) != kNoError || !(next.flags & kFlagFree) || next.size < headerSize
                    || merged + next.size > UINT32_MAX)
                    break;
                merged += next.size;
            }
            if (merged != header.size) {
                header.size = static_cast<std::uint32_t>(merged);
                if (std::int32_t error = WriteChunkFieldsAt(file, state, static_cast<std::int32_t>(at), header))
                    return error;
                walker.Forget();
            }
            if (header.size == needed) {
                CountFree(state, -static_cast<std::int64_t>(needed));
                position = static_cast<std::int32_t>(at);
                return kNoError;
            }
            if (header.size >= needed + headerSize) {
                ChunkHeader rest = FreeHeader(header.size - needed);
                if (std::int32_t error =
                        WriteChunkHeaderAt(file, layout, state, static_cast<std::int32_t>(at + needed), rest))
                    return error;
                header.size = needed;
                if (std::int32_t error = WriteChunkFieldsAt(file, state, static_cast<std::int32_t>(at), header))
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
    if (std::int32_t error =
            WriteChunkHeaderAt(file, layout, state, static_cast<std::int32_t>(end), FreeHeader(needed)))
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

    // Kept chunks that follow each other move together: the bytes that land are the
    // same as moving them one by one, in far fewer calls.
    struct Move {
        std::int64_t from, to, gap;  // [from, to) moves down by gap
    };
    std::vector<Move> moves;
    auto keep = [&](std::int64_t from, std::int64_t to, std::int64_t gap) {
        if (!moves.empty() && moves.back().to == from && moves.back().gap == gap)
            moves.back().to = to;
        else
            moves.push_back({from, to, gap});
    };

    // Writes land below the walk's read position, never in what it reads next.
    ChunkWalker walker(file, layout);
    std::int64_t at = kFileHeaderSize;
    std::int64_t gap = 0;
    for (;;) {
        ChunkHeader header;
        if (walker.Read(at, header) != kNoError || header.size < headerSize || at + header.size > fileSize)
            break;
        if ((header.flags & kFlagFree) || (dropMaps && header.type == kTypeMap)) {
            gap += header.size;
        } else if (gap > 0) {
            keep(at, at + header.size, gap);
        }
        at += header.size;
    }
    // Bytes the walk could not enter (a broken chunk) are kept whole and moved with the rest.
    if (gap > 0 && at < fileSize)
        keep(at, fileSize, gap);

    for (const Move& move : moves)
        if (std::int32_t error = MoveBytes(file, state, static_cast<std::int32_t>(move.from),
                                           static_cast<std::int32_t>(move.from - move.gap), move.to - move.from))
            return error;

    // Every offset inside a moved range goes with it.
    std::vector<std::int32_t*> byOffset(offsets.begin(), offsets.end());
    std::sort(byOffset.begin(), byOffset.end(), [](std::int32_t* a, std::int32_t* b) { return *a < *b; });
    auto next = byOffset.begin();
    for (const Move& move : moves) {
        while (next != byOffset.end() && **next < move.from)
            ++next;
        for (; next != byOffset.end() && **next < move.to; ++next)
            **next = static_cast<std::int32_t>(**next - move.gap);
    }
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

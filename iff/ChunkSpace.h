#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "iff/IFFFormat.h"
#include "iff/ResFile.h"

// Placement of chunks in a file of either layout: reading and writing chunk
// headers, freeing, next-fit allocation with merge and split, and compaction.
// Every function that writes marks the state changed. Internal to the library.

namespace iff {

// Reads chunk headers along a walk through a read-ahead window, so a walk over
// thousands of chunks costs a few large reads instead of two calls per chunk.
// The file position it leaves is unspecified; Forget() after writing into the window.
class ChunkWalker {
public:
    ChunkWalker(FlatFile& file, Layout layout)
        : m_file(file)
        , m_layout(layout)
    {
    }
    // kNoError, or kErrShortRead when there is no whole header at `position`.
    std::int32_t Read(std::int64_t position, ChunkHeader& header);
    void Forget() { m_start = -1; }

private:
    FlatFile& m_file;
    Layout m_layout;
    std::vector<std::uint8_t> m_window;
    std::int64_t m_start = -1;
};

// kNoError, or kErrShortRead when there is no whole header at `position`.
std::int32_t ReadChunkHeaderAt(FlatFile& file, Layout layout, std::int64_t position, ChunkHeader& header);
std::int32_t WriteChunkHeaderAt(FlatFile& file, Layout layout, ChunkSpaceState& state, std::int32_t position,
                                const ChunkHeader& header);
// Turns the chunk at `position` into free space ("XXXX", flag 0x04) and counts its bytes.
std::int32_t FreeChunkAt(FlatFile& file, Layout layout, ChunkSpaceState& state, std::int32_t position);
// Finds room for a chunk of `needed` bytes (header included) by next fit from the last
// position, merging free neighbours, taking an exact fit or splitting off the rest
// when a whole free header fits in it, else appending a placeholder at the end.
// kErrBadChunk, with no chunk written, when a 1.0 file's chunk list ends in a chunk
// that cannot be walked past: its scan would never reach a chunk put behind that
// (free neighbours met on the way may have been merged).
std::int32_t AllocateChunk(FlatFile& file, Layout layout, ChunkSpaceState& state, std::uint32_t needed,
                           std::int32_t& position);
// Moves every kept chunk down over the free ones (and, with `dropMaps`, over `rsmp`
// chunks), fixes the given offsets, truncates the file and clears the free space.
std::int32_t CompactChunks(FlatFile& file, Layout layout, ChunkSpaceState& state, bool dropMaps,
                           std::span<std::int32_t* const> offsets);

}  // namespace iff

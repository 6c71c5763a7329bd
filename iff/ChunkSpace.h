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

// kNoError, or kErrShortRead when there is no whole header at `position`.
std::int32_t ReadChunkHeaderAt(FlatFile& file, Layout layout, std::int64_t position, ChunkHeader& header);
std::int32_t WriteChunkHeaderAt(FlatFile& file, Layout layout, ChunkSpaceState& state, std::int32_t position,
                                const ChunkHeader& header);
// Turns the chunk at `position` into free space ("XXXX", flag 0x04) and counts its bytes.
std::int32_t FreeChunkAt(FlatFile& file, Layout layout, ChunkSpaceState& state, std::int32_t position);
// Finds room for a chunk of `needed` bytes (header included) by next fit from the last
// position, merging free neighbours, taking an exact fit or splitting off the rest
// when a whole free header fits in it, else appending a placeholder at the end.
std::int32_t AllocateChunk(FlatFile& file, Layout layout, ChunkSpaceState& state, std::uint32_t needed,
                           std::int32_t& position);
// Moves every kept chunk down over the free ones (and, with `dropMaps`, over `rsmp`
// chunks), fixes the given offsets, truncates the file and clears the free space.
std::int32_t CompactChunks(FlatFile& file, Layout layout, ChunkSpaceState& state, bool dropMaps,
                           std::span<std::int32_t* const> offsets);

}  // namespace iff

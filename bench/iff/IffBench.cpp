// Opening a 2.5 file of 20,000 resources through its map and by scan, and closing
// after 1,000 changed resources (with compaction), beside a plain copy of as many bytes.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "foundation/ByteIO.h"
#include "foundation/TypeCode.h"
#include "iff/IFFFormat.h"
#include "iff/IFFResMap.h"
#include "iff/Recon.h"
#include "iff/ResFile.h"

namespace {

using namespace iff;

// Resources are spread round-robin over the four kTypes, 5,000 of each.
constexpr int kResources = 20000;
constexpr int kChanged = 1000;
constexpr std::uint32_t kPayloadSize = 100;
const std::uint32_t kTypes[] = {foundation::TypeCode("SPR2"), foundation::TypeCode("DGRP"),
                                foundation::TypeCode("OBJD"), foundation::TypeCode("STR#")};

std::string Folder()
{
    // Built once per process; the process id in the name keeps parallel runs apart.
    static const std::string folder = [] {
        std::string path =
            std::filesystem::temp_directory_path() / ("pictoria-iff-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

// The file is laid out by hand (through the same header writer and serialiser the
// library uses), since writing it resource by resource would time the set-up, not the library.
std::vector<std::uint8_t> MakeImage(bool withMap)
{
    std::vector<std::uint8_t> image;
    foundation::ByteWriter w(image);
    // The header goes in first with a map offset of 0; when a map is written, the header is
    // rewritten at the end with the map's real offset.
    auto header = FileHeader25(0);
    w.bytes(header);
    IFFResMap map;
    for (std::uint32_t type : kTypes)
        map.types.push_back({type, {}});
    for (int i = 0; i < kResources; ++i) {
        IFFTypeEntry& type = map.types[static_cast<std::size_t>(i) % std::size(kTypes)];
        IFFResEntry entry;
        entry.offset = static_cast<std::int32_t>(w.position());
        // Ids count up per type: resources 0 to 3 all get id 128, one in each type, 4 to 7 get
        // 129, and so on up to 5127.
        entry.id = 128 + i / static_cast<int>(std::size(kTypes));
        entry.label = "resource " + std::to_string(i);
        ChunkHeader chunk;
        chunk.type = type.type;
        // The chunk size counts its own header as well as the 100-byte payload.
        chunk.size = kPayloadSize + kChunkHeaderSize2;
        chunk.id = static_cast<std::int16_t>(entry.id);
        chunk.label = entry.label;
        WriteChunkHeader(w, Layout::V2, chunk);
        w.fill(static_cast<std::uint8_t>(i), kPayloadSize);
        type.entries.push_back(entry);
    }
    if (withMap) {
        SimpleReconObject<IFFResMap> recon(map, kTypeMap);
        Handle payload = SerialiseObject(recon, 0);
        // The map's offset is taken before its chunk header is written, so it points at that
        // header.
        auto mapAt = static_cast<std::uint32_t>(w.position());
        ChunkHeader chunk;
        chunk.type = kTypeMap;
        chunk.size = GetHandleSize(payload) + kChunkHeaderSize2;
        chunk.flags = kFlagNative;
        WriteChunkHeader(w, Layout::V2, chunk);
        w.bytes(HandleBytes(payload));
        DisposeHandle(payload);
        (void)w.seek(0);
        w.bytes(FileHeader25(mapAt));
    }
    return image;
}

const std::vector<std::uint8_t>& Image(bool withMap)
{
    // Both images are built on the first call and kept, so MakeImage's cost stays out of every
    // timed loop.
    static const std::vector<std::uint8_t> mapped = MakeImage(true);
    static const std::vector<std::uint8_t> scanned = MakeImage(false);
    return withMap ? mapped : scanned;
}

void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void Open(benchmark::State& state, bool withMap)
{
    const std::string path = Folder() + (withMap ? "/mapped.iff" : "/scanned.iff");
    WriteFile(path, Image(withMap));
    for (auto _ : state) {
        IFFResFile2 file;
        // The first type's count must be 5,000, which confirms that the index read by map or by
        // scan covers all of that type's resources.
        if (file.Open(path) != kNoError || file.CountResources(kTypes[0]) != kResources / 4)
            state.SkipWithError("open failed");
        file.Close();
    }
    // Reports the size of the opened file, so the two layouts can be compared.
    state.counters["bytes"] = static_cast<double>(Image(withMap).size());
}

void BM_OpenByMap(benchmark::State& state) { Open(state, true); }
void BM_OpenByScan(benchmark::State& state) { Open(state, false); }

// Every 20th resource grows by one byte: its chunk moves to the end and the old one is
// freed, so about 186,000 bytes are free at close and the file is compacted.
void BM_CloseAfterChanges(benchmark::State& state)
{
    const std::string path = Folder() + "/changed.iff";
    for (auto _ : state) {
        // Restoring the file and applying the changes happen while timing is paused, so only
        // Close, which writes and compacts, is timed.
        state.PauseTiming();
        WriteFile(path, Image(true));
        IFFResFile2 file;
        file.Open(path);
        for (int i = 0; i < kChanged; ++i) {
            // The index 1 + (i / 4) * 20 walks each type's resources 1, 21, 41 and so on up to
            // 4981, 250 per type, with i % 4 cycling the type.
            Handle h = file.GetIndResource(kTypes[i % 4], 1 + (i / 4) * 20);
            SetHandleSize(h, kPayloadSize + 1);
            file.WriteResource(h);
        }
        // Below kCompactThreshold the close would skip compaction, and the timing would not
        // include it.
        if (file.FreeBytes() < kCompactThreshold)
            state.SkipWithError("no compaction");
        state.ResumeTiming();
        if (file.Close() != kNoError)
            state.SkipWithError("close failed");
    }
    // Reports the file's size after the last compacted close.
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
}

// The same number of bytes copied plainly, in the same block size, flushed once.
void BM_CopySameBytes(benchmark::State& state)
{
    const std::string from = Folder() + "/copy-from.iff";
    const std::string to = Folder() + "/copy-to.iff";
    WriteFile(from, Image(true));
    std::vector<char> block(kCompactBlockSize);
    for (auto _ : state) {
        int in = ::open(from.c_str(), O_RDONLY);
        int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Reads and writes in one loop until read returns 0 at end of file or a negative value on
        // error. The single fsync afterwards matches the one flush of a close.
        for (ssize_t n; (n = ::read(in, block.data(), block.size())) > 0;)
            if (::write(out, block.data(), static_cast<std::size_t>(n)) != n)
                state.SkipWithError("write failed");
        ::fsync(out);
        ::close(out);
        ::close(in);
    }
    state.counters["bytes"] = static_cast<double>(Image(true).size());
}

BENCHMARK(BM_OpenByMap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenByScan)->Unit(benchmark::kMillisecond);
// Five fixed iterations, since each one rebuilds and reopens the 20,000-resource file while timing
// is paused.
BENCHMARK(BM_CloseAfterChanges)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CopySameBytes)->Unit(benchmark::kMillisecond);

}  // namespace

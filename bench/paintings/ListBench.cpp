#include "BuildPaths.h"
#include "export/core/Sprite2.h"
#include "iff/MemoryHandle.h"
#include "iff/ResFile.h"
#include "iff/StringSet.h"
#include "paintings/PaintingList.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr int kObjects = 200;

// The shipped template with a sprite of a painting's size: per rotation a full view of about
// 70 by 100 pixels and its half and quarter, painted but for a border.
void MakePainting(const fs::path& path)
{
    fs::copy_file(fs::path(PICTORIA_PROGRAM_DIR) / "EWPaintingTemplate.iff", path);
    iff::IFFResFile2 file;
    if (file.Open(path.string()) != iff::kNoError)
        return;
    iff::Handle old = file.GetResource(foundation::TypeCode("SPR2"), 100);
    const uint32_t paletteId = old ? exporter::ReadSprite2Header(iff::HandleBytes(old))->paletteId : 0;
    file.ReleaseAndDispose(old);
    std::vector<std::vector<uint8_t>> frames;
    for (int zoom = 0; zoom < 3; ++zoom)
        for (int rotation = 0; rotation < 4; ++rotation) {
            const int width = (70 + rotation) >> zoom, height = 100 >> zoom;
            exporter::Bitmap8 colour(width, height, 0), depth(width, height, 255);
            for (int y = 2; y < height - 2; ++y)
                for (int x = 2; x < width - 2; ++x) {
                    colour.RowFromTop(y)[x] = static_cast<uint8_t>((x * 7 + y * 13) % 256);
                    depth.RowFromTop(y)[x] = static_cast<uint8_t>(100 + x % 50);
                }
            const exporter::Rect16 whole{0, 0, static_cast<int16_t>(height), static_cast<int16_t>(width)};
            frames.push_back(*exporter::EncodeSprite2Frame(colour.View(), depth.View(), whole, whole));
        }
    const std::vector<uint8_t> payload = exporter::BuildSprite2Payload(paletteId, frames);
    iff::Handle handle = iff::NewHandle(static_cast<uint32_t>(payload.size()));
    std::copy(payload.begin(), payload.end(), iff::HandleBytes(handle).begin());
    file.AddResource(handle, foundation::TypeCode("SPR2"), 100, "", false);
    file.ReleaseAndDispose(handle);
    iff::WriteCatalogStrings(file, iff::kCatalogStringsId, {"A painting", "Made for the benchmark."});
    file.Close();
}

class Folder {
public:
    Folder()
    {
        char pattern[] = "/tmp/pictoria-paintings-bench-XXXXXX";
        if (::mkdtemp(pattern))
            m_root = pattern;
        MakePainting(m_root / "painting000.iff");
        for (int k = 1; k < kObjects; ++k) {
            char name[32];
            std::snprintf(name, sizeof name, "painting%03d.iff", k);
            fs::copy_file(m_root / "painting000.iff", m_root / name);
        }
    }
    ~Folder() { fs::remove_all(m_root); }
    std::string Path() const { return m_root.string(); }

private:
    fs::path m_root;
};

void BM_ListPaintingsWithThumbnails(benchmark::State& state)
{
    static Folder folder;
    size_t pixels = 0;
    for (auto _ : state) {
        std::vector<paintings::PaintingEntry> list = paintings::ListPaintings(folder.Path());
        for (const auto& entry : list)
            pixels += entry.thumbnail ? entry.thumbnail->rgb.size() : 0;
        benchmark::DoNotOptimize(list);
    }
    if (pixels == 0)
        state.SkipWithError("no thumbnails were made");
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_ListPaintingsWithThumbnails)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

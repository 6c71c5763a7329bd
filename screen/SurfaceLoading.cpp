/*
 * Turns bitmaps from resources or files into surfaces, with a small most-recently-used cache in
 * front. CreateSurfaceFromBitmap first checks the cache under a "res:" key, then tries the
 * resource, and otherwise falls to FromFile. FromFile checks the kept user picture, reads the
 * file's time and size, checks the cache under a "file:" key, and only then decodes with the
 * program's own BMP decoder. Each successful decode within the pixel limit is pushed to the front
 * of the list, and the oldest entry is dropped beyond eight. ColorMatch and SetColorKeyBlack turn
 * black into a surface's colour key.
 */
#include "screen/SurfaceLoading.h"

#include "foundation/HostPath.h"
#include "platform/display/Blit.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Texture.h"

#include <QImage>
#include <QString>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <list>
#include <system_error>

namespace screen {

namespace {

// Larger requests fail as the platform's loader would fail to allocate them.
constexpr int64_t kMaxPixels = 64LL * 1024 * 1024;

// Step 1 reloads the style preview and the default picture on every tick; keeping the
// last few decodes makes that a copy. Large pictures are not kept.
constexpr size_t kCacheEntries = 8;
// 4096 by 2048 is exactly 8388608 pixels and is still cached; anything larger is decoded again on
// every load.
constexpr int64_t kMaxCachedPixels = 8LL * 1024 * 1024;

// Copies into a new heap surface and writes the out-sizes only on success. An empty surface
// returns null and leaves width and height as they were.
std::unique_ptr<platform::Surface> Result(const platform::Surface& surface, int& width, int& height)
{
    if (surface.IsEmpty())
        return nullptr;
    width = surface.Width();
    height = surface.Height();
    return std::make_unique<platform::Surface>(surface);
}

// The prefix keeps file keys apart from "res:" keys, so a resource and a file of the same name
// never match each other.
std::string FileKey(const std::string& hostPath) { return "file:" + hostPath; }

}  // namespace

// A side of 0 or less keeps the image's own. For example, w 0 and h 100 on a 640 by 480 image give
// 640 by 100, stretched without keeping the aspect ratio. The pixel limit is tested before any
// scaling: 8192 by 8192 equals kMaxPixels and passes, while one more row fails.
platform::Surface SurfaceFromPicture(const QImage& image, int w, int h)
{
    if (image.isNull())
        return {};
    const int width = w > 0 ? w : image.width();
    const int height = h > 0 ? h : image.height();
    if (static_cast<int64_t>(width) * height > kMaxPixels)
        return {};
    if (width == image.width() && height == image.height())
        return platform::SurfaceFromImage(image);
    return platform::SurfaceFromImage(image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

// Every pixel is ORed with 0xFF000000 so its alpha is full. If allocating the QImage fails, the
// null image is returned unfilled.
QImage ImageFromTexture(const scene::Texture& texture)
{
    QImage image(texture.Width(), texture.Height(), QImage::Format_RGB32);
    if (image.isNull())
        return image;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = 0xFF000000u | texture.Texel(x, y);
    }
    return image;
}

// A file that cannot be opened gives an empty byte vector. Whenever the decoder returns no
// texture, the result is a null image.
QImage ReadBitmapFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto texture = scene::DecodeBmp(bytes);
    if (!texture)
        return {};
    return ImageFromTexture(*texture);
}

// A match needs the same source and requested size. If the stored time or byte size differs, the
// entry is erased and reported as a miss, so the caller decodes again. A hit is spliced to the
// front without a copy, and the returned pointer stays valid only until the list is next changed.
const platform::Surface* BitmapCache::Find(const std::string& source, int w, int h, int64_t modified, int64_t size)
{
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (it->source == source && it->requestWidth == w && it->requestHeight == h) {
            if (it->modified != modified || it->size != size) {
                m_entries.erase(it);
                return nullptr;
            }
            m_entries.splice(m_entries.begin(), m_entries, it);
            ++m_stats.hits;
            return &m_entries.front().surface;
        }
    }
    return nullptr;
}

// No duplicate check is made here; callers reach Remember only after Find has missed for the same
// key and size.
void BitmapCache::Remember(std::string source, int w, int h, int64_t modified, int64_t size,
                           const platform::Surface& surface)
{
    if (static_cast<int64_t>(surface.Width()) * surface.Height() > kMaxCachedPixels)
        return;
    m_entries.push_front(Entry{std::move(source), w, h, modified, size, surface});
    if (m_entries.size() > kCacheEntries)
        m_entries.pop_back();
}

// The kept picture is served before any filesystem access or cache lookup, at whatever size is
// asked. A filesystem error at any step gives null. The time stamp is the clock's raw tick count
// and is only ever compared for equality.
std::unique_ptr<platform::Surface> BitmapCache::FromFile(const std::string& name, int w, int h, int& width, int& height)
{
    const std::string path = foundation::ToHostPath(name);
    if (!m_kept.isNull() && FileKey(path) == m_keptSource)
        return Result(SurfaceFromPicture(m_kept, w, h), width, height);
    std::error_code error;
    const std::filesystem::path file(path);
    if (!std::filesystem::is_regular_file(file, error))
        return nullptr;
    const auto modified = std::filesystem::last_write_time(file, error);
    if (error)
        return nullptr;
    const auto size = std::filesystem::file_size(file, error);
    if (error)
        return nullptr;
    const int64_t stamp = modified.time_since_epoch().count();
    std::string key = FileKey(path);
    if (const platform::Surface* cached = Find(key, w, h, stamp, static_cast<int64_t>(size)))
        return Result(*cached, width, height);

    // Only bitmap files, whatever their extension, as the platform's bitmap loader takes.
    QImage image = ReadBitmapFile(path);
    // Counted before the result is checked, so a failed decode still counts.
    ++m_stats.decodes;
    platform::Surface surface = SurfaceFromPicture(image, w, h);
    if (surface.IsEmpty())
        return nullptr;
    Remember(std::move(key), w, h, stamp, static_cast<int64_t>(size), surface);
    return Result(surface, width, height);
}

// Negative requested sizes are clamped to 0, meaning natural size.
std::unique_ptr<platform::Surface> BitmapCache::CreateSurfaceFromBitmap(const std::string& name, int& width,
                                                                        int& height)
{
    if (name.empty())
        return nullptr;
    const int w = std::max(width, 0), h = std::max(height, 0);

    // Lower-casing makes resource lookups case-blind. Resource entries store 0 for both time and
    // size, so they never go stale.
    std::string key = "res:" + QString::fromStdString(name).toLower().toStdString();
    if (const platform::Surface* cached = Find(key, w, h, 0, 0))
        return Result(*cached, width, height);
    QImage resource = platform::ResourceImage(name);
    if (resource.isNull())
        return FromFile(name, w, h, width, height);
    ++m_stats.decodes;
    platform::Surface surface = SurfaceFromPicture(resource, w, h);
    if (surface.IsEmpty())
        return nullptr;
    Remember(std::move(key), w, h, 0, 0, surface);
    return Result(surface, width, height);
}

void BitmapCache::KeepPicture(const std::string& path, QImage picture)
{
    m_keptSource = FileKey(foundation::ToHostPath(path));
    m_kept = std::move(picture);
    // What was decoded of the file before may be another picture of the same name.
    m_entries.remove_if([&](const Entry& entry) { return entry.source == m_keptSource; });
}

// Also resets the hit and decode counters.
void BitmapCache::Clear()
{
    m_entries.clear();
    m_keptSource.clear();
    m_kept = QImage();
    m_stats = {};
}

// The colour is written into the first pixel through the surface's own conversion and read back,
// so the result is in the surface's 16-bit format. The original pixel is then restored. Passing -1
// skips the write and only reads.
int64_t ColorMatch(platform::Surface* surface, int64_t colour)
{
    if (!surface || surface->IsEmpty())
        return -1;
    uint16_t* first = surface->Pixels();
    const uint16_t remembered = *first;
    if (colour != -1)
        *first = platform::Rgb565(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                                  static_cast<int>((colour >> 16) & 0xFF));
    const int64_t result = *first;  // the first word, masked to the surface's 16 bits
    if (colour != -1)
        *first = remembered;
    return result;
}

// The black >= 0 test leaves null or empty surfaces without a key.
void SetColorKeyBlack(platform::Surface* surface)
{
    const int64_t black = ColorMatch(surface, Rgb(0, 0, 0));
    if (surface && black >= 0)
        surface->SetColorKey(static_cast<uint16_t>(black));
}

}  // namespace screen

/*
 * Binds the pixlode codec library at run time and exposes thin wrappers over its entries.
 * BindCodec loads the library, resolves every entry by its exported name into one process-wide
 * Binding, installs the callback table and runs init; a zero from init, or a missing init, unbinds
 * it again. Each wrapper reads its entry from that Binding and returns 0 or null when the entry is
 * absent, so callers need not check CodecBound first. UnbindCodec runs restore before releasing
 * the library.
 */
#include "picture/CodecBinding.h"

#include "foundation/PictureLimits.h"
#include "picture/CodecStreams.h"
#include "pixlode/PixlodeApi.h"
#include "platform/library/DynamicLibrary.h"

#include <memory>
#include <string>

namespace picture {

namespace {

// Every entry the program resolves, called or not.
struct CodecEntries {
    PixlodeInstallCallbacksFn installCallbacks = nullptr;
    PixlodeInitFn init = nullptr;
    PixlodeRestoreFn restore = nullptr;
    PixlodeGopenFn gopen = nullptr;
    PixlodeIsFn is = nullptr;
    PixlodeAboutFn about = nullptr;
    PixlodeGetFn get = nullptr;
    PixlodeOpen16Fn open16 = nullptr;
    PixlodeOpen12Fn open12 = nullptr;
    PixlodeInfoFn info = nullptr;
    PixlodeReadFn read = nullptr;
    PixlodeCloseFn close = nullptr;
    PixlodeScaleFn scale = nullptr;
    PixlodeProgressFn progress = nullptr;
    PixlodeMemoryFn memory = nullptr;
    PixlodeLimitFn limit = nullptr;
    // Holds the entries named in kUnusedEntries, in the same order, resolved but only stored.
    void* unused[10] = {};
};

constexpr const char* kUnusedEntries[10] = {
    "_PIXLODE_wopen@16", "_PIXLODE_write@16", "_PIXLODE_wclose@4",     "_PIXLODE_gopenstream@8", "_PIXLODE_set@4",
    "_PIXLODE_find@8",   "_PIXLODE_count@0",  "_PIXLODE_freebitmap@4", "_PIXLODE_loadframe@8",   "PIXLODEabout"};

struct Binding {
    std::unique_ptr<platform::DynamicLibrary> library;
    CodecEntries entries;
};

// One binding for the whole process, shared by every wrapper; a new BindCodec replaces it.
Binding& Codec()
{
    static Binding binding;
    return binding;
}

// The name used when BindCodec gets an empty path; SetCodecLibraryName changes it for later binds.
std::string& LibraryName()
{
    static std::string name = "pixlode";
    return name;
}

// Casts the address found for `name` to the entry's function type; the wrappers treat a null one
// as missing.
template <typename Fn> Fn Resolve(const platform::DynamicLibrary& library, const char* name)
{
    return reinterpret_cast<Fn>(library.Entry(name));
}

}  // namespace

int32_t BindCodec(const std::string& libraryPath)
{
    // Any library bound before is restored and released first, so two are never bound at once.
    UnbindCodec();
    Binding& codec = Codec();
    codec.library = platform::DynamicLibrary::Load(libraryPath.empty() ? LibraryName() : libraryPath);
    if (!codec.library)
        return 0;

    const auto& library = *codec.library;
    CodecEntries& e = codec.entries;
    e.installCallbacks = Resolve<PixlodeInstallCallbacksFn>(library, "_PIXLODE_installcallbacks@4");
    e.init = Resolve<PixlodeInitFn>(library, "_PIXLODE_init@0");
    e.restore = Resolve<PixlodeRestoreFn>(library, "_PIXLODE_restore@0");
    e.gopen = Resolve<PixlodeGopenFn>(library, "_PIXLODE_gopen@8");
    e.is = Resolve<PixlodeIsFn>(library, "_PIXLODE_is@4");
    e.about = Resolve<PixlodeAboutFn>(library, "_PIXLODE_about@0");
    e.get = Resolve<PixlodeGetFn>(library, "_PIXLODE_get@0");
    e.open16 = Resolve<PixlodeOpen16Fn>(library, "_PIXLODE_open@16");
    e.open12 = Resolve<PixlodeOpen12Fn>(library, "_PIXLODE_open@12");
    e.info = Resolve<PixlodeInfoFn>(library, "_PIXLODE_info@8");
    e.read = Resolve<PixlodeReadFn>(library, "_PIXLODE_read@16");
    e.close = Resolve<PixlodeCloseFn>(library, "_PIXLODE_close@4");
    e.scale = Resolve<PixlodeScaleFn>(library, "_PIXLODE_scale@8");
    e.progress = Resolve<PixlodeProgressFn>(library, "_PIXLODE_progress@12");
    e.memory = Resolve<PixlodeMemoryFn>(library, "_PIXLODE_memory@4");
    e.limit = Resolve<PixlodeLimitFn>(library, "_PIXLODE_limit@8");
    for (int i = 0; i < 10; ++i)
        e.unused[i] = library.Entry(kUnusedEntries[i]);

    // The callbacks go in before init, so init already runs with them.
    if (e.installCallbacks)
        e.installCallbacks(&CodecCallbacks());
    int32_t result = e.init ? e.init() : 0;
    // On failure the entries are cleared before the library is released, so no wrapper can call
    // into unloaded code and CodecBound reports false; restore is not run.
    if (result == 0) {
        codec.entries = {};
        codec.library.reset();
    }
    return result;
}

void UnbindCodec()
{
    Binding& codec = Codec();
    // restore runs only while the library is still loaded, before reset releases it.
    if (codec.library && codec.entries.restore)
        codec.entries.restore();
    codec.entries = {};
    codec.library.reset();
}

bool CodecBound() { return Codec().library != nullptr; }

void* PixlodeGopen(const char* name, void* buffer256)
{
    auto fn = Codec().entries.gopen;
    return fn ? fn(name, buffer256) : nullptr;
}

int32_t PixlodeIs(void* stream)
{
    auto fn = Codec().entries.is;
    return fn ? fn(stream) : 0;
}

void* PixlodeAbout()
{
    auto fn = Codec().entries.about;
    return fn ? fn() : nullptr;
}

int32_t PixlodeGet()
{
    auto fn = Codec().entries.get;
    return fn ? fn() : 0;
}

int32_t PixlodeOpen(void** picture, void* stream, const char* name)
{
    const CodecEntries& e = Codec().entries;
    if (e.open16)
        return e.open16(picture, stream, name, 1);
    return e.open12 ? e.open12(picture, stream, name) : 0;
}

void* PixlodeInfo(void* picture, int32_t flags)
{
    auto fn = Codec().entries.info;
    return fn ? fn(picture, flags) : nullptr;
}

int32_t PixlodeRead(void* picture, void* description, void* pixels, int32_t pitch)
{
    auto fn = Codec().entries.read;
    return fn ? fn(picture, description, pixels, pitch) : 0;
}

int32_t PixlodeClose(void* picture)
{
    auto fn = Codec().entries.close;
    return fn ? fn(picture) : 0;
}

int32_t PixlodeScale(void* picture, int32_t denominator)
{
    auto fn = Codec().entries.scale;
    return fn ? fn(picture, denominator) : 0;
}

int32_t PixlodeProgress(void* picture, PixlodeProgressReportFn report, void* context)
{
    auto fn = Codec().entries.progress;
    return fn ? fn(picture, report, context) : 0;
}

int32_t PixlodeMemory(void* picture)
{
    auto fn = Codec().entries.memory;
    return fn ? fn(picture) : 0;
}

int32_t PixlodeLimit(void* picture, int32_t kilobytes)
{
    auto fn = Codec().entries.limit;
    return fn ? fn(picture, kilobytes) : 0;
}

// Takes effect at the next BindCodec with an empty path; a library already bound stays bound.
void SetCodecLibraryName(const char* name) { LibraryName() = name; }

bool PictureSizeAllowed(int32_t width, int32_t height)
{
    return width > 0 && height > 0 && int64_t(width) * height <= foundation::kMaxPicturePixels;
}

}  // namespace picture

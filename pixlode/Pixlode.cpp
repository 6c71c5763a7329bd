// libpixlode: decodes JPEG pictures into 32-bit pixels for Pictoria. Everything the
// library reads comes through the program's stream callbacks, a chunk at a time as the
// decoder asks for it (the file is never held whole); the blocks it hands back (about,
// info) come from the program's allocator, which also releases them.

#include "pixlode/PixlodeApi.h"

#include "foundation/PictureLimits.h"

#include <turbojpeg.h>

#include <algorithm>
#include <climits>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <unordered_set>

// After <cstdio>: the codec's header uses FILE without including it.
#include <jpeglib.h>
#include <jerror.h>

#define PIXLODE_EXPORT extern "C" __attribute__((visibility("default")))

static_assert(kPixlodeColourSpaceCmyk == TJCS_CMYK && kPixlodeColourSpaceYcck == TJCS_YCCK);

namespace {

// What the decoder asks of the stream at a time.
constexpr int32_t kReadChunk = 256 * 1024;

// What one decode may take beyond the caller's pixels when the program sets no limit: a
// progressive picture keeps every coefficient of the whole picture until its last scan,
// two bytes for each sample, so its header alone may ask for gigabytes.
constexpr int64_t kDefaultMemoryLimit = 256ll * 1024 * 1024;

const PixlodeCallbacks* g_table = nullptr;

// The codec decodes at 1/2, 1/4 and 1/8 of the size inside its inverse DCT.
constexpr int kMaxScale = 8;

struct Picture {
    void* stream = nullptr;  // the program's, open until after `close`
    int width = 0;
    int height = 0;
    int subsampling = 0;
    int colourSpace = 0;         // TurboJPEG's numbering
    bool invertedInks = false;   // CMYK stored inverted, as Photoshop does
    int64_t memoryNeeded = 0;    // what the decoder keeps beyond a band of rows
    int64_t memoryLimit = kDefaultMemoryLimit;
    int scale = 1;  // 1, 2, 4 or 8: the picture is decoded at 1/scale of its size
    PixlodeProgressReportFn report = nullptr;
    void* context = nullptr;

    // As the codec's DCT scaling rounds: up.
    int ScaledWidth() const { return (width + scale - 1) / scale; }
    int ScaledHeight() const { return (height + scale - 1) / scale; }
};

// Handles the program gives back are checked against the ones we gave out.
std::unordered_set<Picture*>& OpenPictures()
{
    static std::unordered_set<Picture*> pictures;
    return pictures;
}

Picture* Known(void* handle)
{
    auto* picture = static_cast<Picture*>(handle);
    return OpenPictures().contains(picture) ? picture : nullptr;
}

bool CanRead() { return g_table && g_table->read && g_table->seek && g_table->size && g_table->tell; }

// Ink to light: each colour is what its ink and the black leave of white.
void InksToBgrx(const unsigned char* in, int width, bool inverted, unsigned char* out)
{
    for (int x = 0; x < width; ++x, in += 4, out += 4) {
        auto light = [&](unsigned char ink) {
            const int left = inverted ? ink : 255 - ink, black = inverted ? in[3] : 255 - in[3];
            return static_cast<unsigned char>((left * black + 127) / 255);
        };
        out[0] = light(in[2]);
        out[1] = light(in[1]);
        out[2] = light(in[0]);
        out[3] = 0xFF;
    }
}

// A progressive file of more scans than this is a way to make the decode take minutes.
constexpr int kMaxScans = 500;

// Beyond the coefficients, the decoder's own rows and tables: a few bands of the widest
// picture, at most.
constexpr int64_t kRowMemory = 32ll * 1024 * 1024;

// libjpeg hands back the addresses of its own structures; ours begin with them.
struct Errors {
    jpeg_error_mgr manager;
    std::jmp_buf failed;
};

struct Progress {
    jpeg_progress_mgr monitor;
    PixlodeProgressReportFn report = nullptr;
    void* context = nullptr;
    int32_t reported = -1;
};

// The stream, a chunk at a time as the decoder asks.
struct StreamSource {
    jpeg_source_mgr manager;
    void* stream = nullptr;
    JOCTET* chunk = nullptr;
};

[[noreturn]] void Fail(j_common_ptr codec) { std::longjmp(reinterpret_cast<Errors*>(codec->err)->failed, 1); }

// Cameras often leave stray bytes before a marker; the picture itself is intact, as djpeg
// shows it. Any other warning (a truncated file, a damaged entropy stream, a scan cut short
// by a marker) means the rest of the picture would be made up: the decode stops there, at
// the file's data, and does not go on through every row the header claims.
void StopAtWarning(j_common_ptr codec, int level)
{
    if (level < 0 && codec->err->msg_code != JWRN_EXTRANEOUS_DATA)
        Fail(codec);
}

void Silent(j_common_ptr) { }

// Errors jump back to the caller's setjmp, warnings other than stray bytes end the decode,
// nothing is printed.
void TakeErrors(jpeg_decompress_struct& codec, Errors& errors)
{
    codec.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = Fail;
    errors.manager.emit_message = StopAtWarning;
    errors.manager.output_message = Silent;
}

void SourceStart(j_decompress_ptr) { }

void SourceEnd(j_decompress_ptr) { }

// The stream's end is the picture's end: no made-up end marker for the decoder to go on with.
boolean SourceFill(j_decompress_ptr codec)
{
    auto* source = reinterpret_cast<StreamSource*>(codec->src);
    const int32_t got = g_table->read(source->stream, source->chunk, kReadChunk);
    if (got <= 0 || got > kReadChunk)
        ERREXIT(codec, JERR_INPUT_EOF);
    source->manager.next_input_byte = source->chunk;
    source->manager.bytes_in_buffer = size_t(got);
    return TRUE;
}

void SourceSkip(j_decompress_ptr codec, long count)
{
    jpeg_source_mgr& source = *codec->src;
    while (count > long(source.bytes_in_buffer)) {
        count -= long(source.bytes_in_buffer);
        SourceFill(codec);
    }
    if (count > 0) {
        source.next_input_byte += count;
        source.bytes_in_buffer -= size_t(count);
    }
}

// Sets up `codec` (created already) to read `stream` from its start through `chunk`
// (kReadChunk bytes), with the memory the decoder may take.
void ReadFromStream(jpeg_decompress_struct& codec, StreamSource& source, void* stream, JOCTET* chunk,
                    int64_t memoryLimit)
{
    source.manager.init_source = SourceStart;
    source.manager.fill_input_buffer = SourceFill;
    source.manager.skip_input_data = SourceSkip;
    source.manager.resync_to_restart = jpeg_resync_to_restart;
    source.manager.term_source = SourceEnd;
    source.manager.next_input_byte = nullptr;
    source.manager.bytes_in_buffer = 0;
    source.stream = stream;
    source.chunk = chunk;
    codec.src = &source.manager;
    // libjpeg's memory manager sets aside the coefficient buffers when the decode starts:
    // past this limit it gives up there, before a byte of them is touched.
    codec.mem->max_memory_to_use = long(std::min<int64_t>(memoryLimit + kRowMemory, LONG_MAX));
    if (g_table->seek(stream, 0) != 1)
        ERREXIT(&codec, JERR_INPUT_EMPTY);
}

void Report(Progress& progress, int32_t done)
{
    if (progress.report && done > progress.reported) {
        progress.reported = done;
        progress.report(progress.context, done, kPixlodeProgressTotal);
    }
}

// Called by the codec as it reads the scans and writes the rows: the share of its passes done.
void Monitor(j_common_ptr codec)
{
    if (reinterpret_cast<j_decompress_ptr>(codec)->input_scan_number > kMaxScans)
        Fail(codec);
    auto& progress = *reinterpret_cast<Progress*>(codec->progress);
    const jpeg_progress_mgr& m = progress.monitor;
    if (m.total_passes <= 0 || m.pass_limit <= 0)
        return;
    const double pass = double(std::min(m.pass_counter, m.pass_limit)) / double(m.pass_limit);
    const double share = (m.completed_passes + pass) / m.total_passes;
    // The codec may ratchet up its estimate of a progressive file's scans; the bar never goes back.
    Report(progress, std::clamp(int32_t(share * kPixlodeProgressTotal), 0, kPixlodeProgressTotal - 1));
}

int64_t RoundUp(int64_t value, int64_t step) { return (value + step - 1) / step * step; }

// A picture of more than one scan (progressive, most of all) keeps every coefficient of the
// whole picture until its last scan: two bytes a sample, whatever size it is decoded at.
int64_t CoefficientBytes(j_decompress_ptr codec)
{
    if (!jpeg_has_multiple_scans(codec))
        return 0;
    int64_t bytes = 0;
    for (int i = 0; i < codec->num_components; ++i) {
        const jpeg_component_info& component = codec->comp_info[i];
        bytes += RoundUp(component.width_in_blocks, component.h_samp_factor)
            * RoundUp(component.height_in_blocks, component.v_samp_factor) * DCTSIZE2 * int64_t(sizeof(JCOEF));
    }
    return bytes;
}

int ColourSpaceNumber(J_COLOR_SPACE space)
{
    switch (space) {
    case JCS_GRAYSCALE: return TJCS_GRAY;
    case JCS_RGB: return TJCS_RGB;
    case JCS_CMYK: return TJCS_CMYK;
    case JCS_YCCK: return TJCS_YCCK;
    default: return TJCS_YCbCr;
    }
}

int SubsamplingNumber(j_decompress_ptr codec)
{
    if (codec->num_components == 1)
        return TJSAMP_GRAY;
    const int across = codec->comp_info[0].h_samp_factor, down = codec->comp_info[0].v_samp_factor;
    for (int i = 1; i < codec->num_components; ++i)
        if (codec->comp_info[i].h_samp_factor != 1 || codec->comp_info[i].v_samp_factor != 1)
            return -1;
    if (across == 1 && down == 1)
        return TJSAMP_444;
    if (across == 2 && down == 1)
        return TJSAMP_422;
    if (across == 2 && down == 2)
        return TJSAMP_420;
    if (across == 1 && down == 2)
        return TJSAMP_440;
    return across == 4 && down == 1 ? TJSAMP_411 : -1;
}

// Reads the header segments of the picture on `picture.stream`: its size, colours and what
// its decode will keep. Only plain locals live across the jump back from a codec error.
bool ReadHeader(Picture& picture)
{
    std::unique_ptr<JOCTET[]> chunk(new (std::nothrow) JOCTET[kReadChunk]);
    if (!chunk)
        return false;
    jpeg_decompress_struct codec{};
    Errors errors{};
    StreamSource source{};
    TakeErrors(codec, errors);
    if (setjmp(errors.failed)) {
        jpeg_destroy_decompress(&codec);
        return false;
    }
    jpeg_create_decompress(&codec);
    ReadFromStream(codec, source, picture.stream, chunk.get(), picture.memoryLimit);
    jpeg_read_header(&codec, TRUE);
    picture.width = int(codec.image_width);
    picture.height = int(codec.image_height);
    picture.colourSpace = ColourSpaceNumber(codec.jpeg_color_space);
    picture.subsampling = SubsamplingNumber(&codec);
    // Photoshop, and the print workflows after it, store CMYK inverted (0 is full ink) and
    // say so with an "Adobe" segment before the scan.
    picture.invertedInks = codec.saw_Adobe_marker;
    picture.memoryNeeded = CoefficientBytes(&codec);
    jpeg_destroy_decompress(&codec);
    return true;
}

// Where the rows go: blue-green-red-unused pixels, `pitch` bytes apart. Four-ink pictures
// are decoded as inks, a band at a time, and turned into colours.
struct Destination {
    unsigned char* pixels = nullptr;
    int pitch = 0;
    bool inks = false;
    bool inverted = false;
    std::unique_ptr<unsigned char[]> inkRows;  // a band of four-ink rows
};

constexpr JDIMENSION kBandRows = 16;

// Decodes as TurboJPEG's one-call decode would (the same library, its default DCT and
// upsampling), band by band, with the progress reported on the way. Only plain locals and
// references live across the jump back from a codec error.
bool DecodeRows(Picture& picture, int width, int height, Destination& to)
{
    std::unique_ptr<JOCTET[]> chunk(new (std::nothrow) JOCTET[kReadChunk]);
    if (!chunk)
        return false;
    jpeg_decompress_struct codec{};
    Errors errors{};
    Progress progress{};
    StreamSource source{};
    progress.report = picture.report;
    progress.context = picture.context;
    TakeErrors(codec, errors);
    if (setjmp(errors.failed)) {
        jpeg_destroy_decompress(&codec);
        return false;
    }
    jpeg_create_decompress(&codec);
    progress.monitor.progress_monitor = Monitor;
    codec.progress = &progress.monitor;
    ReadFromStream(codec, source, picture.stream, chunk.get(), picture.memoryLimit);
    jpeg_read_header(&codec, TRUE);
    codec.out_color_space = to.inks ? JCS_CMYK : JCS_EXT_BGRX;
    codec.scale_num = 1;
    codec.scale_denom = static_cast<unsigned int>(picture.scale);
    jpeg_start_decompress(&codec);
    if (int(codec.output_width) != width || int(codec.output_height) != height || codec.output_components != 4)
        Fail(reinterpret_cast<j_common_ptr>(&codec));
    while (codec.output_scanline < codec.output_height) {
        // A band of rows a call, as the one-call decode reads them: row by row the codec
        // would copy each through its own buffer.
        const JDIMENSION first = codec.output_scanline;
        const JDIMENSION count = std::min<JDIMENSION>(kBandRows, codec.output_height - first);
        JSAMPROW rows[kBandRows];
        for (JDIMENSION i = 0; i < count; ++i)
            rows[i] = to.inks ? to.inkRows.get() + size_t(i) * size_t(width) * 4
                              : to.pixels + size_t(first + i) * size_t(to.pitch);
        const JDIMENSION got = jpeg_read_scanlines(&codec, rows, count);
        if (got == 0)
            Fail(reinterpret_cast<j_common_ptr>(&codec));
        if (to.inks)
            for (JDIMENSION i = 0; i < got; ++i)
                InksToBgrx(rows[i], width, to.inverted, to.pixels + size_t(first + i) * size_t(to.pitch));
    }
    jpeg_finish_decompress(&codec);
    jpeg_destroy_decompress(&codec);
    Report(progress, kPixlodeProgressTotal);
    return true;
}

void PutWord(void* block, int index, uint32_t value)
{
    std::memcpy(static_cast<unsigned char*>(block) + 4 * index, &value, 4);
}

}  // namespace

PIXLODE_EXPORT int32_t PIXLODE_installcallbacks(const PixlodeCallbacks* table)
{
    g_table = table;
    return table ? 1 : 0;
}

PIXLODE_EXPORT int32_t PIXLODE_init()
{
    return CanRead() && g_table->openRead && g_table->close && g_table->allocate ? 1 : 0;
}

PIXLODE_EXPORT int32_t PIXLODE_restore()
{
    for (Picture* picture : OpenPictures())
        delete picture;
    OpenPictures().clear();
    g_table = nullptr;
    return 1;
}

PIXLODE_EXPORT void* PIXLODE_gopen(const char* name, void* /*buffer256*/)
{
    if (!g_table || !g_table->openRead || !name)
        return nullptr;
    return g_table->openRead(name);
}

PIXLODE_EXPORT int32_t PIXLODE_is(void* stream)
{
    if (!stream || !CanRead())
        return 0;
    int32_t position = g_table->tell(stream);
    unsigned char start[3] = {};
    bool isJpeg = g_table->seek(stream, 0) == 1 && g_table->read(stream, start, 3) == 3 && start[0] == 0xFF
        && start[1] == 0xD8 && start[2] == 0xFF;
    g_table->seek(stream, position);
    return isJpeg ? 1 : 0;
}

PIXLODE_EXPORT void* PIXLODE_about()
{
    static constexpr char kAbout[] = "pixlode JPEG codec for Pictoria, built on libjpeg-turbo";
    if (!g_table || !g_table->allocate)
        return nullptr;
    void* block = g_table->allocate(int32_t(sizeof kAbout));
    if (block)
        std::memcpy(block, kAbout, sizeof kAbout);
    return block;
}

PIXLODE_EXPORT int32_t PIXLODE_get() { return 1; }

// The stream stays the program's: it is read again by `read`, and must stay open until
// the picture is closed.
PIXLODE_EXPORT int32_t PIXLODE_open(void** place, void* stream, const char* /*name*/, int32_t /*flag*/)
{
    if (!place)
        return 0;
    *place = nullptr;
    if (!stream || !CanRead())
        return 0;

    auto picture = std::unique_ptr<Picture>(new (std::nothrow) Picture);
    if (!picture)
        return 0;
    picture->stream = stream;
    if (!ReadHeader(*picture))
        return 0;
    // A picture is refused when even its smallest decode would pass the pixel limit. Up
    // to that, `info` says how large it decodes and the caller decides before it
    // allocates: a truncated file of a few bytes may claim gigabytes of pixels.
    if (picture->width <= 0 || picture->height <= 0
        || int64_t((picture->width + kMaxScale - 1) / kMaxScale) * ((picture->height + kMaxScale - 1) / kMaxScale)
            > foundation::kMaxPicturePixels)
        return 0;

    *place = picture.get();
    OpenPictures().insert(picture.release());
    return 1;
}

PIXLODE_EXPORT void* PIXLODE_info(void* handle, int32_t /*flags*/)
{
    Picture* picture = Known(handle);
    if (!picture || !g_table || !g_table->allocate)
        return nullptr;
    void* block = g_table->allocate(4 * kPixlodeDescriptionWords);
    if (!block)
        return nullptr;
    PutWord(block, 0, 4 * kPixlodeDescriptionWords);
    PutWord(block, 1, 0x4A504547);  // "JPEG"
    PutWord(block, 2, uint32_t(picture->colourSpace));
    PutWord(block, 3, uint32_t(picture->subsampling));
    PutWord(block, kPixlodeWidthWord, uint32_t(picture->ScaledWidth()));
    PutWord(block, kPixlodeHeightWord, uint32_t(picture->ScaledHeight()));
    PutWord(block, kPixlodeBitsWord, 32);
    PutWord(block, 7, uint32_t(picture->ScaledWidth()) * 4);
    return block;
}

// Fills `pixels` with height rows of width blue-green-red-unused pixels, top row first,
// `pitch` bytes apart, at the size `info` gives. The buffer must hold height × pitch bytes;
// rows are written as they are decoded, so a file that ends early leaves the rest untouched.
PIXLODE_EXPORT int32_t PIXLODE_read(void* handle, void* description, void* pixels, int32_t pitch)
{
    Picture* picture = Known(handle);
    const int width = picture ? picture->ScaledWidth() : 0, height = picture ? picture->ScaledHeight() : 0;
    if (!picture || !description || !pixels || pitch < 0 || int64_t(pitch) < int64_t(width) * 4
        || int64_t(width) * height > foundation::kMaxPicturePixels || picture->memoryNeeded > picture->memoryLimit)
        return 0;
    Destination to;
    to.pixels = static_cast<unsigned char*>(pixels);
    to.pitch = pitch;
    to.inks = picture->colourSpace == TJCS_CMYK || picture->colourSpace == TJCS_YCCK;
    if (to.inks) {
        to.inverted = picture->invertedInks;
        to.inkRows.reset(new (std::nothrow) unsigned char[size_t(width) * 4 * kBandRows]);
        if (!to.inkRows)
            return 0;
    }
    return DecodeRows(*picture, width, height, to) ? 1 : 0;
}

// Ours too: the bytes, in KiB, that `read` keeps beyond the caller's pixels (the whole
// picture's coefficients for a progressive file; 0 for one decoded a band at a time).
PIXLODE_EXPORT int32_t PIXLODE_memory(void* handle)
{
    Picture* picture = Known(handle);
    if (!picture)
        return 0;
    return int32_t(std::min<int64_t>((picture->memoryNeeded + 1023) / 1024, INT32_MAX));
}

// Ours too: `read` takes at most `kilobytes` KiB beyond the caller's pixels, and refuses a
// picture that needs more before it takes any. Without a call, 256 MiB.
PIXLODE_EXPORT int32_t PIXLODE_limit(void* handle, int32_t kilobytes)
{
    Picture* picture = Known(handle);
    if (!picture || kilobytes <= 0)
        return 0;
    picture->memoryLimit = int64_t(kilobytes) * 1024;
    return 1;
}

// An entry of our own, beyond the contract's: from now on `info` and `read` give the
// picture at 1/denominator of its size (1, 2, 4 or 8). 0 for any other denominator; a
// caller that never asks gets the full size, as the contract has it.
PIXLODE_EXPORT int32_t PIXLODE_scale(void* handle, int32_t denominator)
{
    Picture* picture = Known(handle);
    if (!picture || (denominator != 1 && denominator != 2 && denominator != 4 && denominator != kMaxScale))
        return 0;
    picture->scale = denominator;
    return 1;
}

// Another of ours: `read` tells `report` how far it is; a null `report` stops the reports.
PIXLODE_EXPORT int32_t PIXLODE_progress(void* handle, PixlodeProgressReportFn report, void* context)
{
    Picture* picture = Known(handle);
    if (!picture)
        return 0;
    picture->report = report;
    picture->context = context;
    return 1;
}

PIXLODE_EXPORT int32_t PIXLODE_close(void* handle)
{
    Picture* picture = Known(handle);
    if (!picture)
        return 0;
    OpenPictures().erase(picture);
    delete picture;
    return 1;
}

// Entries of the library's interface that Pictoria resolves but never calls.
PIXLODE_EXPORT void* PIXLODE_wopen(void*, void*, const char*, int32_t) { return nullptr; }
PIXLODE_EXPORT int32_t PIXLODE_write(void*, void*, void*, int32_t) { return 0; }
PIXLODE_EXPORT int32_t PIXLODE_wclose(void*) { return 0; }
PIXLODE_EXPORT void* PIXLODE_gopenstream(void*, void*) { return nullptr; }
PIXLODE_EXPORT int32_t PIXLODE_set(int32_t) { return 0; }
PIXLODE_EXPORT int32_t PIXLODE_find(void*, void*) { return 0; }
PIXLODE_EXPORT int32_t PIXLODE_count() { return 0; }
PIXLODE_EXPORT int32_t PIXLODE_freebitmap(void*) { return 0; }
PIXLODE_EXPORT int32_t PIXLODE_loadframe(void*, int32_t) { return 0; }
PIXLODE_EXPORT const char* PIXLODEabout() { return "pixlode"; }

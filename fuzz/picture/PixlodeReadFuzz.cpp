// Feeds arbitrary bytes, as a file, through the program's stream callbacks into the
// codec: gopen, is, open, info, scale, info again, progress, read, close, exactly as a
// picture load calls them. The input's last byte picks the scale, so the scaled and the
// CMYK paths are reached as well as the plain one.

#include "foundation/GAlloc.h"
#include "picture/CodecStreams.h"
#include "pixlode/PixlodeApi.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern "C" {
int32_t PIXLODE_installcallbacks(const PixlodeCallbacks* table);
int32_t PIXLODE_init();
void* PIXLODE_gopen(const char* name, void* buffer256);
int32_t PIXLODE_is(void* stream);
int32_t PIXLODE_open(void** picture, void* stream, const char* name, int32_t flag);
void* PIXLODE_info(void* picture, int32_t flags);
int32_t PIXLODE_read(void* picture, void* description, void* pixels, int32_t pitch);
int32_t PIXLODE_close(void* picture);
int32_t PIXLODE_scale(void* picture, int32_t denominator);
int32_t PIXLODE_progress(void* picture, PixlodeProgressReportFn report, void* context);
}

namespace {

// The input lives in a memory file so every run goes through the real C file calls.
const std::string& InputPath()
{
    static const std::string path = [] {
        int fd = memfd_create("pixlode-fuzz", 0);
        return "/proc/self/fd/" + std::to_string(fd);
    }();
    return path;
}

int32_t Word(const void* block, int index)
{
    int32_t value;
    std::memcpy(&value, static_cast<const unsigned char*>(block) + 4 * index, 4);
    return value;
}

// The reports only grow, and never past the end.
void CheckProgress(void* context, int32_t done, int32_t total)
{
    int32_t& last = *static_cast<int32_t*>(context);
    if (total != kPixlodeProgressTotal || done <= last || done > total)
        std::abort();
    last = done;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = PIXLODE_installcallbacks(&picture::CodecCallbacks()) && PIXLODE_init();
    if (!ready)
        return 0;
    const std::string& path = InputPath();
    int fd = std::stoi(path.substr(path.rfind('/') + 1));
    if (ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != ssize_t(size))
        return 0;

    char zeros[256] = {};
    void* stream = PIXLODE_gopen(path.c_str(), zeros);
    if (!stream)
        return 0;
    if (PIXLODE_is(stream)) {
        void* handle = nullptr;
        PIXLODE_open(&handle, stream, path.c_str(), 1);
        if (handle) {
            gfree(PIXLODE_info(handle, 0));
            PIXLODE_scale(handle, size > 0 ? 1 << (data[size - 1] % 4) : 1);
            int32_t reported = -1;
            PIXLODE_progress(handle, CheckProgress, &reported);
            void* description = PIXLODE_info(handle, 0);
            if (description) {
                const int32_t width = Word(description, kPixlodeWidthWord);
                const int32_t height = Word(description, kPixlodeHeightWord);
                // Big pictures are valid but slow; the fuzzer looks at the parser.
                if (int64_t(width) * height <= (1 << 22)) {
                    // An exact-size buffer, so any overrun is caught.
                    std::vector<uint8_t> pixels(size_t(width) * height * 4);
                    PIXLODE_read(handle, description, pixels.data(), width * 4);
                }
                gfree(description);
            }
            PIXLODE_close(handle);
        }
    }
    picture::StreamClose(stream);
    return 0;
}

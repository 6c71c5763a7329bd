#pragma once

#include "pixlode/PixlodeApi.h"

#include <cstdint>
#include <string>

// The codec library "pixlode", bound for the duration of one JPEG load. Every wrapper
// returns 0 (or null) when the library is not bound or lacks the entry.

namespace picture {

// Loads the library from the current folder (or beside the program), or from the path
// `library` when one is given; resolves its entries, installs the callback table and
// initialises it. 0: not bound.
int32_t BindCodec(const std::string& library = {});
// Restores the library's state and releases it; harmless when nothing is bound.
void UnbindCodec();
bool CodecBound();

void* PixlodeGopen(const char* name, void* buffer256);
int32_t PixlodeIs(void* stream);
void* PixlodeAbout();
int32_t PixlodeGet();
// The four-argument form (flag 1), or the three-argument one when only that exists.
int32_t PixlodeOpen(void** picture, void* stream, const char* name);
void* PixlodeInfo(void* picture, int32_t flags);
int32_t PixlodeRead(void* picture, void* description, void* pixels, int32_t pitch);
int32_t PixlodeClose(void* picture);
// Our own entry: `info` and `read` give the picture at 1/denominator (1, 2, 4 or 8) of its
// size from now on. 0 when refused or missing (an older library): the full size stays.
int32_t PixlodeScale(void* picture, int32_t denominator);
// Our own entry: `read` tells `report` how far it is (done of total). 0 when refused or
// missing: the decode runs without reports.
int32_t PixlodeProgress(void* picture, PixlodeProgressReportFn report, void* context);
// Our own entries: the KiB `read` keeps beyond the pixels (0 when missing), and the most it
// may take (0 when refused or missing).
int32_t PixlodeMemory(void* picture);
int32_t PixlodeLimit(void* picture, int32_t kilobytes);

// Whether the loader takes a decoded picture of this size: positive and at most
// foundation::kMaxPicturePixels. Checked before the pixel buffer is allocated, as the
// codec library may be any library of that name.
bool PictureSizeAllowed(int32_t width, int32_t height);

// Test seam: the library name to bind ("pixlode").
void SetCodecLibraryName(const char* name);

}  // namespace picture

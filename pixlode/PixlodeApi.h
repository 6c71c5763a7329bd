#pragma once

#include <cstdint>

// The calling contract between the program and the codec library libpixlode.so. The
// program looks the entries up by their decorated names ("_PIXLODE_gopen@8"); the
// library exports them as the plain C symbols below.

extern "C" {

// The program's stream and memory services, ten entries in this order. A stream is an
// opaque handle owned by the program.
struct PixlodeCallbacks {
    void* (*openRead)(const char* name);
    void* (*openWrite)(const char* name);
    int32_t (*close)(void* stream);
    int32_t (*read)(void* stream, void* buffer, int32_t count);
    int32_t (*write)(void* stream, const void* buffer, int32_t count);
    int32_t (*seek)(void* stream, int32_t offset);
    int32_t (*size)(void* stream);
    int32_t (*tell)(void* stream);
    void* (*allocate)(int32_t bytes);
    int32_t (*release)(void* block);
};

// The picture description returned by `info`: 32-bit words, the colour space (TurboJPEG's
// numbering) in word 2, width, height and bits per pixel in words 4 to 6 (counting from 0).
constexpr int kPixlodeDescriptionWords = 8;
constexpr int kPixlodeColourSpaceWord = 2;
constexpr int32_t kPixlodeColourSpaceCmyk = 3;
constexpr int32_t kPixlodeColourSpaceYcck = 4;
constexpr int kPixlodeWidthWord = 4;
constexpr int kPixlodeHeightWord = 5;
constexpr int kPixlodeBitsWord = 6;

using PixlodeInstallCallbacksFn = int32_t (*)(const PixlodeCallbacks* table);
using PixlodeInitFn = int32_t (*)();
using PixlodeRestoreFn = int32_t (*)();
using PixlodeGopenFn = void* (*)(const char* name, void* buffer256);
using PixlodeIsFn = int32_t (*)(void* stream);
using PixlodeAboutFn = void* (*)();
using PixlodeGetFn = int32_t (*)();
using PixlodeOpen16Fn = int32_t (*)(void** picture, void* stream, const char* name, int32_t flag);
using PixlodeOpen12Fn = int32_t (*)(void** picture, void* stream, const char* name);
using PixlodeInfoFn = void* (*)(void* picture, int32_t flags);
using PixlodeReadFn = int32_t (*)(void* picture, void* description, void* pixels, int32_t pitch);
using PixlodeCloseFn = int32_t (*)(void* picture);
// Ours, not the contract's ("_PIXLODE_scale@8"): decode at 1/denominator (1, 2, 4, 8).
using PixlodeScaleFn = int32_t (*)(void* picture, int32_t denominator);
// Ours too ("_PIXLODE_progress@12"): while `read` decodes, `report` hears how far it is, `done`
// of `total` (fixed for the picture), growing, the last report with done == total.
using PixlodeProgressReportFn = void (*)(void* context, int32_t done, int32_t total);
using PixlodeProgressFn = int32_t (*)(void* picture, PixlodeProgressReportFn report, void* context);
constexpr int32_t kPixlodeProgressTotal = 1000;
// Ours ("_PIXLODE_memory@4"): the KiB `read` keeps beyond the caller's pixels; a progressive
// picture keeps every coefficient of the whole picture until its last scan.
using PixlodeMemoryFn = int32_t (*)(void* picture);
// Ours ("_PIXLODE_limit@8"): `read` takes at most this many KiB beyond the caller's pixels
// and refuses, before taking any, a picture that needs more.
using PixlodeLimitFn = int32_t (*)(void* picture, int32_t kilobytes);

}  // extern "C"

// The least a HEIC or AVIF picture costs: libheif's decode of the primary image into
// interleaved RGB, as any program would ask for it, and nothing else. The export of the same
// file is measured against it.

#include <libheif/heif.h>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    heif_context* context = heif_context_alloc();
    heif_image_handle* handle = nullptr;
    heif_image* image = nullptr;
    bool ok = heif_context_read_from_file(context, argv[1], nullptr).code == heif_error_Ok
        && heif_context_get_primary_image_handle(context, &handle).code == heif_error_Ok
        && heif_decode_image(handle, &image, heif_colorspace_RGB, heif_chroma_interleaved_RGB, nullptr).code
            == heif_error_Ok;
    if (image) {
        int stride = 0;
        ok = ok && heif_image_get_plane_readonly(image, heif_channel_interleaved, &stride) != nullptr;
        heif_image_release(image);
    }
    if (handle)
        heif_image_handle_release(handle);
    heif_context_free(context);
    if (!ok)
        std::fprintf(stderr, "bare-heif-decode: %s: not decoded\n", argv[1]);
    return ok ? 0 : 1;
}

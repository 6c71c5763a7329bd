/*
 * Reads the EXIF orientation tag. ExifOrientationOfJpeg lets a libexif loader pick the EXIF block
 * out of the JPEG bytes and hands it to ExifOrientationOfBlock, which parses it and reads the tag
 * from IFD 0. Each libexif object is owned by a unique_ptr whose functor drops its reference, so
 * every return path releases it. A missing, malformed or out-of-range value yields kUpright.
 */
#include "picture/ExifOrientation.h"

#include "picture/PictureOrientation.h"

#include <libexif/exif-data.h>
#include <libexif/exif-loader.h>
#include <libexif/exif-utils.h>

#include <limits>
#include <memory>

namespace picture {

namespace {

struct LoaderRelease {
    void operator()(ExifLoader* loader) const { exif_loader_unref(loader); }
};

struct DataRelease {
    void operator()(ExifData* data) const { exif_data_unref(data); }
};

}  // namespace

int ExifOrientationOfBlock(const unsigned char* block, size_t size)
{
    // libexif takes an unsigned int length, so larger blocks are refused rather than truncated.
    if (!block || size == 0 || size > std::numeric_limits<unsigned int>::max())
        return kUpright;
    std::unique_ptr<ExifData, DataRelease> data(exif_data_new());
    if (!data)
        return kUpright;
    // Read what the file says: no default entries filled in, maker notes left alone.
    exif_data_unset_option(data.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    exif_data_set_option(data.get(), EXIF_DATA_OPTION_DONT_CHANGE_MAKER_NOTE);
    exif_data_load_data(data.get(), block, static_cast<unsigned int>(size));

    ExifEntry* entry = exif_content_get_entry(data->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION);
    // A SHORT with at least two data bytes is required, so exif_get_short reads only inside the
    // entry.
    if (!entry || entry->format != EXIF_FORMAT_SHORT || entry->components < 1 || !entry->data || entry->size < 2)
        return kUpright;
    // The byte order comes from the block's own TIFF header.
    const int orientation = exif_get_short(entry->data, exif_data_get_byte_order(data.get()));
    return IsOrientation(orientation) ? orientation : kUpright;
}

int ExifOrientationOfJpeg(std::span<const uint8_t> jpeg)
{
    std::unique_ptr<ExifLoader, LoaderRelease> loader(exif_loader_new());
    if (!loader || jpeg.size() > std::numeric_limits<unsigned int>::max())
        return kUpright;
    // The loader takes bytes only as far as the EXIF block.
    exif_loader_write(loader.get(), const_cast<unsigned char*>(jpeg.data()), static_cast<unsigned int>(jpeg.size()));
    const unsigned char* block = nullptr;
    unsigned int size = 0;
    // Without an EXIF block the buffer stays null or empty, which ExifOrientationOfBlock turns
    // into kUpright.
    exif_loader_get_buf(loader.get(), &block, &size);
    return ExifOrientationOfBlock(block, size);
}

}  // namespace picture

/*
 * Decodes a BMP into a Picture, shrinking the rows as the bitmap decoder delivers them through a
 * sink, so the full-size picture is never held. The sink refuses sizes past the rule's pixel
 * limit, and its own refusal wins over the decoder's.
 */
#include "picture/PictureDecoders.h"

#include "picture/RowReducer.h"
#include "platform/scene/BmpDecoder.h"

#include <optional>

namespace picture {

namespace {

// Rows made smaller as they are read.
class ReducingSink : public scene::BmpRowSink {
public:
    explicit ReducingSink(const PictureFile& file)
        : m_file(file)
    {
    }

    bool Begin(int width, int rows) override
    {
        // A 64-bit product, as 50000 by 50000 is 2.5 billion pixels, more than an int holds.
        if (int64_t(width) * rows > m_file.rule.largestPixels) {
            m_refusal = TooManyPixels(width, rows, m_file.rule);
            return false;
        }
        // The reduction factor comes from the size weighed against the pixels wanted and the
        // largest allowed; an invalid reducer also stops the decode.
        const int factor = ReductionFactor(width, rows, m_file.pixelsWanted, m_file.rule.largestPixels);
        m_reducer.emplace(width, rows, factor);
        return m_reducer->Valid();
    }
    void Row(int y, const uint32_t* pixels) override { m_reducer->AddRow(y, pixels); }
    void PlainRows(int first, int count, uint32_t colour) override { m_reducer->AddPlainRows(first, count, colour); }

    std::optional<RowReducer> m_reducer;
    std::optional<PictureRefusal> m_refusal;

private:
    const PictureFile& m_file;
};

}  // namespace

bool SniffBmp(std::span<const uint8_t> head) { return head.size() >= 2 && head[0] == 'B' && head[1] == 'M'; }

PictureResult<Picture> DecodeBmpPicture(const PictureFile& file)
{
    ReducingSink sink(file);
    const std::optional<scene::BmpRefusal> refused = scene::DecodeBmpRows(*file.whole, sink);
    if (sink.m_refusal)
        return *sink.m_refusal;
    if (!refused) {
        const QSize size(sink.m_reducer->Width(), sink.m_reducer->Height());
        return Picture{sink.m_reducer->Take(), 1, size};
    }
    switch (*refused) {
    case scene::BmpRefusal::NotABitmap: return PictureProblem::NotAPicture;
    case scene::BmpRefusal::TooLarge: return PictureProblem::TooLarge;
    // Damaged, and any value not listed, ends as a damaged picture.
    case scene::BmpRefusal::Damaged: break;
    }
    return PictureProblem::Damaged;
}

}  // namespace picture

/*
 * Turns a rectangle of an 8-bit colour picture and its depth picture into one sprite frame, and
 * packs frames into a payload. EncodeSprite2Frame appends a row-start word per row and lets
 * EncodeRow write transparent and opaque runs. It patches each row's byte length once the next
 * word is known, then compacts the stream: runs of empty rows become one skip-rows word, and a
 * trailing skip is dropped. CommandStream holds the growing bytes and raises a flag whenever a
 * count would not fit its word; the frame encoder checks that flag before walking the counts.
 * BuildSprite2Payload lays the frames after a reserved header and offset table.
 */
#include "export/core/Sprite2.h"

#include "foundation/ByteIO.h"
#include "iff/MemoryHandle.h"

#include <algorithm>

namespace exporter {

namespace {

// The command stream as it grows: words are appended and their counts patched in place
// through remembered offsets once the run or row is known.
class CommandStream {
public:
    explicit CommandStream(size_t reserve) { m_bytes.reserve(reserve); }

    size_t Size() const { return m_bytes.size(); }
    bool Overflowed() const { return m_overflow; }
    std::vector<uint8_t>& Bytes() { return m_bytes; }

    // Returns the word's offset, after any pad byte, so its count can be patched once known.
    size_t AppendWord(uint16_t opcode, size_t count = 0)
    {
        if (m_bytes.size() % 2 != 0)
            m_bytes.push_back(0xB0);  // command words start at even offsets
        size_t at = m_bytes.size();
        m_bytes.push_back(0);
        m_bytes.push_back(0);
        SetWord(at, opcode, count);
        return at;
    }

    void AppendPixel(uint8_t depth, uint8_t colour)
    {
        m_bytes.push_back(depth);
        m_bytes.push_back(colour);
    }

    // Words are little-endian, low byte first.
    uint16_t Word(size_t at) const { return static_cast<uint16_t>(m_bytes[at] | m_bytes[at + 1] << 8); }

    // An oversized count sets the flag but is still stored masked, so from then on only the flag
    // shows the stream is wrong.
    void SetWord(size_t at, uint16_t opcode, size_t count)
    {
        if (count > kSprite2CountMask)
            m_overflow = true;
        uint16_t word = static_cast<uint16_t>(opcode | (count & kSprite2CountMask));
        m_bytes[at] = static_cast<uint8_t>(word);
        m_bytes[at + 1] = static_cast<uint8_t>(word >> 8);
    }

    // Keeps the opcode bits and replaces only the count.
    void SetCount(size_t at, size_t count) { SetWord(at, Word(at) & kSprite2OpcodeMask, count); }
    // Drops a pending word and everything after it.
    void CutBackTo(size_t size) { m_bytes.resize(size); }
    void Remove(size_t at, size_t length)
    {
        m_bytes.erase(m_bytes.begin() + static_cast<ptrdiff_t>(at),
                      m_bytes.begin() + static_cast<ptrdiff_t>(at + length));
    }

private:
    std::vector<uint8_t> m_bytes;
    bool m_overflow = false;
};

// Where EncodeRow stands in a row: before any pixel, in the first transparent run, in an opaque
// run, or in a transparent run after opaque pixels.
enum class RunState { RowStart, LeadingTransparent, Opaque, TrailingTransparent };

void EncodeRow(CommandStream& stream, const uint8_t* colours, const uint8_t* depths, int left, int right)
{
    RunState state = RunState::RowStart;
    // Pixels in the current run.
    size_t counter = 0;
    size_t openWord = 0;  // the opaque or trailing transparent word whose count is pending
    // x indexes the whole picture row, so the pixels come from columns left to right - 1.
    for (int x = left; x < right; ++x) {
        uint8_t depth = depths[x];
        // Only the depth decides transparency; the colour of a transparent-depth pixel is never
        // stored.
        if (depth == kTransparentDepth) {
            switch (state) {
            // A leading transparent run writes no word until an opaque pixel follows, so a fully
            // transparent row writes nothing.
            case RunState::RowStart:
                state = RunState::LeadingTransparent;
                counter = 1;
                break;
            case RunState::LeadingTransparent:
            case RunState::TrailingTransparent: ++counter; break;
            // Closing an opaque run patches its count and opens a transparent word of count 0,
            // patched if more opaque pixels come or cut off if the row ends.
            case RunState::Opaque:
                stream.SetCount(openWord, counter);
                openWord = stream.AppendWord(kSprite2Transparent);
                state = RunState::TrailingTransparent;
                counter = 1;
                break;
            }
            continue;
        }
        switch (state) {
        case RunState::Opaque:
            stream.AppendPixel(depth, colours[x]);
            ++counter;
            continue;
        case RunState::RowStart: break;
        case RunState::LeadingTransparent: stream.AppendWord(kSprite2Transparent, counter); break;
        case RunState::TrailingTransparent: stream.SetCount(openWord, counter); break;
        }
        // Example: depths T, T, 5, 6, T, 7, T, T give transparent 2, opaque 2, transparent 1,
        // opaque 1, and the last two pixels leave no word.
        openWord = stream.AppendWord(kSprite2Opaque);
        stream.AppendPixel(depth, colours[x]);
        counter = 1;
        state = RunState::Opaque;
    }
    if (state == RunState::Opaque)
        stream.SetCount(openWord, counter);
    else if (state == RunState::TrailingTransparent)
        stream.CutBackTo(openWord);  // trailing transparent pixels are not stored
}

// Runs of three or more empty rows become one skip-rows word.
void CollapseEmptyRows(CommandStream& stream)
{
    // A row-start of count 2 holds only its own word, which is what a row without opaque pixels
    // leaves.
    const uint16_t emptyRow = kSprite2RowStart | 2;
    size_t at = 0;
    for (;;) {
        uint16_t word = stream.Word(at);
        uint16_t opcode = word & kSprite2OpcodeMask;
        if (opcode == kSprite2End)
            return;
        // Skip-rows words made earlier in this walk are stepped over as single words.
        if (opcode != kSprite2RowStart) {
            at += 2;
            continue;
        }
        if (word == emptyRow) {
            size_t run = 1;
            while (stream.Word(at + 2 * run) == emptyRow)  // the end word stops the run
                ++run;
            if (run >= 3) {
                // Example: four empty rows, 8 bytes, become one skip-rows word of count 4; the
                // previous row's count still points here, so it stays right.
                stream.SetWord(at, kSprite2SkipRows, run);
                stream.Remove(at + 2, 2 * (run - 1));
                at += 2;
                continue;
            }
        }
        // Other row-starts, and runs of one or two empty rows, jump by their count straight to the
        // next row-level word, past the row's runs.
        at += word & kSprite2CountMask;
    }
}

// Bytes a command takes including its word; row-starts count 2 so a walk steps into each row's
// runs one by one. Example: an opaque word with 3 pixels takes 8 bytes, a one-byte word with 3
// pixels takes 6.
size_t CommandLength(uint16_t word)
{
    size_t count = word & kSprite2CountMask;
    switch (word & kSprite2OpcodeMask) {
    case kSprite2Opaque: return 2 + 2 * count;
    case kSprite2ThreeBytes: return 2 + ((3 * count + 1) & ~size_t(1));
    case kSprite2OneByte: return 2 + ((count + 1) & ~size_t(1));
    default: return 2;
    }
}

// A skip-rows word directly before the end word says nothing the end does not; it goes,
// unless it is all the frame holds besides the end.
void DropTrailingSkip(CommandStream& stream)
{
    size_t at = 0;
    size_t words = 0;
    size_t previous = 0;
    for (;;) {
        uint16_t word = stream.Word(at);
        // Every command is counted, runs inside rows included, so any frame with a row before the
        // skip has more than two words.
        ++words;
        if ((word & kSprite2OpcodeMask) == kSprite2End)
            break;
        previous = at;
        at += CommandLength(word);
    }
    // Removing the skip slides the end word into its place, where the last row's count already
    // points.
    if (words > 2 && (stream.Word(previous) & kSprite2OpcodeMask) == kSprite2SkipRows)
        stream.Remove(previous, 2);
}

// Bounds are half-open: bottom and right may equal the picture's height and width.
bool Inside(const Bitmap8View& picture, Rect16 bounds)
{
    return bounds.top >= 0 && bounds.left >= 0 && bounds.bottom <= picture.height && bounds.right <= picture.width;
}

}  // namespace

std::optional<std::vector<uint8_t>> EncodeSprite2Frame(const Bitmap8View& colour, const Bitmap8View& depth,
                                                       Rect16 origin, Rect16 bounds)
{
    // Colour and depth must match in size, since one x and y index both.
    if (!colour.IsValid() || !depth.IsValid() || colour.width != depth.width || colour.height != depth.height)
        return std::nullopt;
    // Empty bounds skip the inside test and give a 0 by 0 header, yet rows from top to bottom are
    // still written as empty rows: left and right 5, top 0, bottom 4 give skip-rows 4 then the end
    // word.
    const bool empty = bounds.left >= bounds.right || bounds.top >= bounds.bottom;
    if (!empty && !Inside(colour, bounds))
        return std::nullopt;

    const int rows = bounds.bottom > bounds.top ? bounds.bottom - bounds.top : 0;
    const int columns = empty ? 0 : bounds.right - bounds.left;
    // The most a row can take: its start word, and per pair of pixels an opaque word with one
    // pixel and a transparent word.
    CommandStream stream(static_cast<size_t>(rows) * (4 + 3 * static_cast<size_t>(columns)) + 16);

    // The transparent colour is the whole picture's top-left colour, not that of the bounds'
    // corner.
    const uint8_t transparentColour = colour.width > 0 && colour.height > 0 ? colour.RowFromTop(0)[0] : 0;

    size_t rowStart = 0;
    bool haveRow = false;
    for (int y = bounds.top; y < bounds.bottom; ++y) {
        // Each new row-start sets the previous row's count to the byte distance between the two
        // words, so a row holding one opaque word of 2 pixels gets 8.
        size_t at = stream.AppendWord(kSprite2RowStart);
        if (haveRow)
            stream.SetCount(rowStart, at - rowStart);
        rowStart = at;
        haveRow = true;
        if (columns > 0)
            EncodeRow(stream, colour.RowFromTop(y), depth.RowFromTop(y), bounds.left, bounds.right);
    }
    // The last row's count reaches to the end word.
    size_t end = stream.AppendWord(kSprite2End);
    if (haveRow)
        stream.SetCount(rowStart, end - rowStart);

    // The walks below follow the counts, so they must all be whole.
    if (stream.Overflowed())
        return std::nullopt;
    // Collapsing can overflow a count of its own when more empty rows run together than a count
    // holds.
    CollapseEmptyRows(stream);
    if (stream.Overflowed())
        return std::nullopt;
    DropTrailingSkip(stream);

    std::vector<uint8_t> frame;
    frame.reserve(kSprite2FrameHeaderSize + stream.Size());
    foundation::ByteWriter writer(frame);
    // Header fields go in the order ReadSprite2FrameHeader reads them; the offsets are the bounds'
    // top-left relative to origin's, y first.
    writer.u16le(empty ? 0 : static_cast<uint16_t>(bounds.right - bounds.left));
    writer.u16le(empty ? 0 : static_cast<uint16_t>(bounds.bottom - bounds.top));
    writer.u32le(kSprite2FrameFlags);
    writer.fill(iff::kHandleFill, 2);  // never set by the encoder: the new buffer's fill
    writer.u16le(transparentColour);
    writer.i16le(empty ? 0 : static_cast<int16_t>(bounds.top - origin.top));
    writer.i16le(empty ? 0 : static_cast<int16_t>(bounds.left - origin.left));
    writer.bytes(stream.Bytes());
    return frame;
}

// Only width 0 and height 0, the short form ReadSprite2FrameHeader accepts as a view without
// bitmaps.
std::vector<uint8_t> EmptySprite2Frame() { return std::vector<uint8_t>(4, 0); }

// For one frame or more, 48 per frame is the larger: 1 frame gives 48, 12 frames 576; only 0
// frames fall back to 12.
size_t Sprite2FramesStart(size_t frameCount)
{
    // 48 bytes per frame are set aside; the header and offset table must fit even for none.
    return std::max(48 * frameCount, 12 + 4 * frameCount);
}

std::vector<uint8_t> BuildSprite2Payload(uint32_t paletteId, std::span<const std::vector<uint8_t>> frames)
{
    std::vector<uint8_t> payload;
    foundation::ByteWriter writer(payload);
    writer.u32le(kSprite2Version);
    writer.u32le(static_cast<uint32_t>(frames.size()));
    writer.u32le(paletteId);
    // The reserved area is filled first, and the offset table is written over it once each frame's
    // position is known.
    writer.fill(iff::kHandleFill, Sprite2FramesStart(frames.size()) - 12);
    std::vector<uint32_t> offsets;
    for (const std::vector<uint8_t>& frame : frames) {
        // Offsets count from the payload's start; frames follow one another without gaps or
        // alignment.
        offsets.push_back(static_cast<uint32_t>(writer.position()));
        writer.bytes(frame);
    }
    // The table goes at byte 12, after version, count and palette id, and Sprite2FramesStart keeps
    // it inside the reserved area.
    foundation::ByteWriter table{std::span<uint8_t>(payload).subspan(12, 4 * frames.size())};
    for (uint32_t offset : offsets)
        table.u32le(offset);
    return payload;
}

}  // namespace exporter

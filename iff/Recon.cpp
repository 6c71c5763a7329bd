/*
 * Holds the three-mode stream that measures, writes or reads an object's payload from one Transfer
 * description, and the functions built on it. SerialiseObject runs Transfer twice: first on a
 * measurer to size the handle exactly, then on a writer over the body. DeserialiseObject reads the
 * header and hands the rest to a reader. StoreObject and LoadObject add the round trip through a
 * resource file, with ReconConverter fixing the header of a payload that is not native on load.
 * Once a stream records an error, every later transfer through it does nothing, so Transfer bodies
 * need not check after each field. The PALT helpers read the colour count and overwrite colours in
 * place.
 */
#include "iff/Recon.h"

#include <algorithm>
#include <cstring>

#include "foundation/ByteIO.h"
#include "iff/ResFile.h"

namespace iff {

ReconStream::ReconStream(Mode mode, std::span<std::uint8_t> writable, std::span<const std::uint8_t> readable, bool swap)
    : m_mode(mode)
    , m_out(writable)
    , m_in(readable)
    , m_swap(swap)
{
}

ReconStream ReconStream::Reader(std::span<const std::uint8_t> body, bool swap)
{
    return ReconStream(kRead, {}, body, swap);
}
ReconStream ReconStream::Writer(std::span<std::uint8_t> body) { return ReconStream(kWrite, body, {}, false); }
ReconStream ReconStream::Measurer() { return ReconStream(kMeasure, {}, {}, false); }

// Measuring accepts any count. Otherwise the request must fit in what is left after m_position,
// which counts as 0 left when the position has reached the end.
bool ReconStream::Fits(std::uint64_t count) const
{
    if (m_error)
        return false;
    if (m_mode == kMeasure)
        return true;
    std::size_t size = m_mode == kRead ? m_in.size() : m_out.size();
    return count <= size - std::min<std::size_t>(m_position, size);
}

void ReconStream::Advance(std::uint64_t count) { m_position = static_cast<std::uint32_t>(m_position + count); }

void ReconStream::Bytes(void* data, std::uint32_t count)
{
    // A failed transfer leaves `data` and the position untouched. The error is then sticky,
    // because Fits refuses everything afterwards.
    if (!Fits(count)) {
        m_error = kErrShortRead;
        return;
    }
    if (count && m_mode == kRead)
        std::memcpy(data, m_in.data() + m_position, count);
    else if (count && m_mode == kWrite)
        std::memcpy(m_out.data() + m_position, data, count);
    Advance(count);
}

template <typename Value, typename Read, typename Write>
void ReconStream::Values(Value* values, std::uint32_t count, std::uint32_t width, Read read, Write write)
{
    // The product is widened to 64 bits: 0x40000000 values of width 4 would wrap to 0 in 32 bits
    // and pass the check.
    const std::uint64_t bytes = std::uint64_t{width} * count;
    if (!Fits(bytes)) {
        m_error = kErrShortRead;
        return;
    }
    // In measure mode neither branch runs, and only the position moves. The readers' optionals are
    // dereferenced without a test because Fits has already guaranteed the bytes.
    if (m_mode == kRead) {
        foundation::ByteReader reader(m_in.subspan(m_position, bytes));
        for (std::uint32_t i = 0; i < count; ++i)
            values[i] = read(reader);
    } else if (m_mode == kWrite) {
        foundation::ByteWriter writer(m_out.subspan(m_position, bytes));
        for (std::uint32_t i = 0; i < count; ++i)
            write(writer, values[i]);
    }
    Advance(bytes);
}

void ReconStream::Int16(std::int16_t* values, std::uint32_t count)
{
    // Writers always store little-endian, matching order byte 0. Readers take big-endian only when
    // the payload's order byte asked for a swap.
    Values(
        values, count, 2, [this](foundation::ByteReader& r) { return *(m_swap ? r.i16be() : r.i16le()); },
        [](foundation::ByteWriter& w, std::int16_t v) { w.i16le(v); });
}

void ReconStream::Int32(std::int32_t* values, std::uint32_t count)
{
    Values(
        values, count, 4, [this](foundation::ByteReader& r) { return *(m_swap ? r.i32be() : r.i32le()); },
        [](foundation::ByteWriter& w, std::int32_t v) { w.i32le(v); });
}

// The value's own bytes as they lie in memory, which on the game's machines is little-endian.
void ReconStream::Raw32(std::uint32_t* values, std::uint32_t count)
{
    Values(
        values, count, 4, [](foundation::ByteReader& r) { return *r.u32le(); },
        [](foundation::ByteWriter& w, std::uint32_t v) { w.u32le(v); });
}

void ReconStream::String(foundation::FixedString& text)
{
    // On a read, the text is assigned only when the read succeeded, so an error leaves `text` as
    // it was.
    if (m_mode == kRead) {
        std::string value;
        String(value, text.capacity);
        if (!m_error)
            text.Assign(value.c_str());
        return;
    }
    std::string value(text.View());
    String(value, text.capacity);
}

void ReconStream::String(std::string& text, std::int32_t capacity)
{
    if (m_error)
        return;
    std::uint64_t length = 0;
    if (m_mode == kRead) {
        foundation::ByteReader reader(m_in);
        std::optional<std::string_view> stored;
        // A failed seek or a missing terminating zero leaves `stored` empty, and the read fails.
        if (reader.seek(m_position))
            stored = reader.cstring();
        if (!stored) {
            m_error = kErrShortRead;
            return;
        }
        length = stored->size();
        // Keeps at most capacity-1 characters, leaving room for the terminator; a capacity of 0 or
        // less keeps none. The position still moves past the whole stored string, so later fields
        // stay aligned.
        std::size_t keep =
            capacity > 0 ? std::min<std::size_t>(stored->size(), static_cast<std::size_t>(capacity - 1)) : 0;
        text.assign(stored->data(), keep);
        // For example, "ab" at position 0 advances to 3, which is odd, and the pad takes it to 4.
        // "abc" advances to 4 and needs no pad.
        Advance(length + 1);
        // The pad byte of a string ending at the very end of the body is not there; nothing follows anyway.
        if (m_position % 2 && m_position < m_in.size())
            Advance(1);
        return;
    }
    std::string_view value = text;
    // Only the text before the first embedded zero is stored.
    value = value.substr(0, value.find('\0'));
    length = value.size();
    // Assumes an even starting position. Length 3 gives 5 & ~1 = 4 (text and zero); length 2 gives
    // 4 (text, zero and one pad byte).
    std::uint64_t span = (length + 2) & ~std::uint64_t{1};  // text, zero, pad to even
    if (m_mode == kWrite) {
        if (!Fits(length + 1)) {
            m_error = kErrShortWrite;
            return;
        }
        // Only the text and its zero are copied. The pad byte is skipped over, not written.
        std::memcpy(m_out.data() + m_position, value.data(), length);
        m_out[m_position + length] = 0;
        // When the pad byte would run past the body, the string ends at its zero, mirroring the
        // reader.
        if (!Fits(span))
            span = length + 1;
    }
    Advance(span);
}

bool ReconStream::Count(std::int32_t& count, std::uint32_t minElementBytes)
{
    Int32(&count, 1);
    if (m_error)
        return false;
    if (m_mode != kRead)
        return true;
    std::size_t left = m_in.size() - std::min<std::size_t>(m_position, m_in.size());
    // Negative counts are rejected. For example, a count of 1000 with 8-byte elements needs 8000
    // bytes, so it fails when only 100 remain. A minElementBytes of 0 skips the size test.
    if (count < 0 || (minElementBytes && static_cast<std::uint64_t>(count) * minElementBytes > left)) {
        m_error = kErrShortRead;
        return false;
    }
    return true;
}

// By default nothing is transferred, which gives an empty body.
void ReconObject::Transfer(ReconStream&, std::int32_t) { }

Handle SerialiseObject(ReconObject& object, std::int32_t version)
{
    ReconStream measure = ReconStream::Measurer();
    object.Transfer(measure, version);
    // The measurer's position is the body size, and the 12-byte header is added to it. Anything
    // over 32 bits cannot be a handle size.
    std::uint64_t total = std::uint64_t{measure.position()} + kReconHeaderSize;
    if (total > 0xFFFFFFFFu)
        return nullptr;
    Handle handle = NewHandle(static_cast<std::uint32_t>(total));
    if (!handle)
        return nullptr;
    auto bytes = HandleBytes(handle);
    foundation::ByteWriter header(bytes.first(kReconHeaderSize));
    // The header is always written native: order byte 0, three zero bytes, then the version and
    // type tag, both little-endian.
    header.u8(0);
    header.fill(0, 3);
    header.i32le(version);
    header.u32le(object.TypeTag());
    ReconStream write = ReconStream::Writer(bytes.subspan(kReconHeaderSize));
    object.Transfer(write, version);
    return handle;
}

std::int32_t DeserialiseObject(ReconObject& object, Handle handle, std::int32_t* version)
{
    foundation::ByteReader reader(HandleBytes(handle));
    auto order = reader.u8();
    // A payload shorter than its header fails here, before the body is touched.
    if (!order || !reader.skip(3))
        return kErrShortRead;
    bool swap = *order != 0;
    // The header is read natively: a payload stored big-endian has had its header
    // turned by ReconConverter, and only the body is swapped.
    auto stored = reader.i32le();
    // The type tag is skipped, not compared with the object's.
    if (!stored || !reader.skip(4))
        return kErrShortRead;
    // The stored version is reported even when the body read fails afterwards.
    if (version)
        *version = *stored;
    ReconStream read = ReconStream::Reader(reader.rest(), swap);
    object.Transfer(read, *stored);
    return read.error();
}

std::int32_t StoreObject(ReconObject& object, std::int32_t version, iResFile& file, std::int16_t id)
{
    Handle handle = SerialiseObject(object, version);
    // Serialisation fails only when the handle cannot be made or its size exceeds 32 bits.
    if (!handle)
        return kErrBadChunk;
    std::int32_t error = file.AddResource(handle, object.TypeTag(), id, "", true);
    if (error) {
        // The add failed, so the handle is still the caller's, and it is disposed here.
        DisposeHandle(handle);
        return error;
    }
    error = file.WriteResource(handle);
    if (error) {
        // After a successful add, the handle is the file's, so a failed write is undone through
        // the file instead of by disposing.
        file.RemoveResource(handle);
        return error;
    }
    file.Release(handle);
    DisposeHandle(handle);
    return kNoError;
}

std::int32_t LoadObject(ReconObject& object, iResFile& file, std::int16_t id, std::int32_t* version)
{
    // ReconConverter runs on payloads the file does not mark native, so the header can be read
    // without swapping.
    Handle handle = file.GetResource(object.TypeTag(), id, ReconConverter);
    if (!handle)
        return file.GetError();
    std::int32_t error = DeserialiseObject(object, handle, version);
    // The handle is released and disposed whether or not the body could be read.
    file.ReleaseAndDispose(handle);
    return error;
}

void ReconConverter(void* payload, std::uint32_t size)
{
    if (!payload || size < kReconHeaderSize)
        return;
    auto* bytes = static_cast<std::uint8_t*>(payload);
    // Order byte 1 tells DeserialiseObject to swap the body. The version and type-tag words are
    // reversed into little-endian here, so the header is always read natively.
    bytes[0] = 1;
    std::reverse(bytes + 4, bytes + 8);
    std::reverse(bytes + 8, bytes + 12);
}

std::optional<std::uint32_t> PALTColourCount(std::span<const std::uint8_t> payload)
{
    foundation::ByteReader reader(payload);
    // A payload under 8 bytes has no count.
    if (!reader.skip(4))
        return std::nullopt;
    return reader.u32le();
}

std::uint32_t WritePALTColours(std::span<std::uint8_t> payload, std::span<const PALTColour> colours)
{
    auto count = PALTColourCount(payload);
    if (!count || payload.size() < kPALTHeaderSize)
        return 0;
    // For example, a 40-byte payload has room for (40 - 16) / 3 = 8 colours. With N = 10 and 5
    // colours given, n = 5.
    std::uint64_t room = (payload.size() - kPALTHeaderSize) / 3;
    std::uint64_t n = std::min<std::uint64_t>({*count, colours.size(), room});
    for (std::uint64_t k = 0; k < n; ++k)
        std::memcpy(payload.data() + kPALTHeaderSize + 3 * k, colours[k].data(), 3);
    return static_cast<std::uint32_t>(n);
}

}  // namespace iff

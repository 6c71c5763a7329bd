#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "foundation/FixedString.h"
#include "foundation/TypeCode.h"
#include "iff/MemoryHandle.h"

// The serialiser: an object describes its fields once, in Transfer, and the same
// description measures, writes and reads its payload. A payload is a 12-byte
// header {order byte, 3 zero bytes, int32 version, int32 type tag} and the body.
// Writers store little-endian (order byte 0); a reader swaps Int16 and Int32 when
// the order byte is non-zero. Strings end in a zero and are padded to an even
// position; the pad byte is not written, so it keeps the handle fill 0xA3.

namespace iff {

class iResFile;

inline constexpr std::uint32_t kTypeRecon = foundation::TypeCode("Rcon");
inline constexpr std::uint32_t kReconHeaderSize = 12;

class ReconStream {
public:
    enum Mode { kRead = 0, kWrite = 1, kMeasure = 2 };

    static ReconStream Reader(std::span<const std::uint8_t> body, bool swap);
    static ReconStream Writer(std::span<std::uint8_t> body);
    static ReconStream Measurer();

    Mode mode() const { return m_mode; }
    bool reading() const { return m_mode == kRead; }
    std::uint32_t position() const { return m_position; }
    // 0, or kErrShortRead once a read ran past the body (every later transfer is skipped).
    std::int32_t error() const { return m_error; }

    void Bytes(void* data, std::uint32_t count);
    void Int16(std::int16_t* values, std::uint32_t count = 1);
    void Int32(std::int32_t* values, std::uint32_t count = 1);
    // Four bytes per value, never swapped.
    void Raw32(std::uint32_t* values, std::uint32_t count = 1);
    // Reading truncates to the string's capacity.
    void String(foundation::FixedString& text);
    void String(std::string& text, std::int32_t capacity);

    // A container's element count. Reading checks that `count` elements of at least
    // `minElementBytes` each can still follow, so a bad count never sizes a container.
    bool Count(std::int32_t& count, std::uint32_t minElementBytes);

private:
    ReconStream(Mode mode, std::span<std::uint8_t> writable, std::span<const std::uint8_t> readable, bool swap);
    bool Fits(std::uint64_t count) const;
    void Advance(std::uint64_t count);
    // Reads or writes `count` values of `width` bytes each, or only counts them.
    template <typename Value, typename Read, typename Write>
    void Values(Value* values, std::uint32_t count, std::uint32_t width, Read read, Write write);

    Mode m_mode;
    std::span<std::uint8_t> m_out;
    std::span<const std::uint8_t> m_in;
    bool m_swap = false;
    std::uint32_t m_position = 0;
    std::int32_t m_error = 0;
};

class ReconObject {
public:
    virtual ~ReconObject() = default;
    virtual void Transfer(ReconStream& stream, std::int32_t version);
    virtual std::uint32_t TypeTag() const { return kTypeRecon; }
};

// Adapts a plain container with a `Transfer(ReconStream&)` member. Does not own it.
template <typename T> class SimpleReconObject : public ReconObject {
public:
    SimpleReconObject(T& object, std::uint32_t type)
        : m_object(&object)
        , m_type(type)
    {
    }
    void Transfer(ReconStream& stream, std::int32_t) override { m_object->Transfer(stream); }
    std::uint32_t TypeTag() const override { return m_type; }

private:
    T* m_object;
    std::uint32_t m_type;
};

// Null when the handle cannot be made.
Handle SerialiseObject(ReconObject& object, std::int32_t version);
// 0, or kErrShortRead for a payload shorter than its header or a body that ends early.
std::int32_t DeserialiseObject(ReconObject& object, Handle handle, std::int32_t* version = nullptr);
std::int32_t StoreObject(ReconObject& object, std::int32_t version, iResFile& file, std::int16_t id);
std::int32_t LoadObject(ReconObject& object, iResFile& file, std::int16_t id, std::int32_t* version = nullptr);
// For a payload stored without the native flag: mark it big-endian and make its header native.
void ReconConverter(void* payload, std::uint32_t size);

// `PALT`: {4 bytes kept; uint32le colour count N; 8 bytes kept} then N red-green-blue triples.
inline constexpr std::uint32_t kTypePalette = foundation::TypeCode("PALT");
inline constexpr std::uint32_t kPALTHeaderSize = 16;
using PALTColour = std::array<std::uint8_t, 3>;
std::optional<std::uint32_t> PALTColourCount(std::span<const std::uint8_t> payload);
// Overwrites the first colours in place, keeping the header and the payload size; never
// past N nor past the payload. Returns how many were written.
std::uint32_t WritePALTColours(std::span<std::uint8_t> payload, std::span<const PALTColour> colours);

}  // namespace iff

/*
 * Test support for the IFF resource-file code. Free functions build file images byte by byte: file
 * headers, 2.x and 1.0 chunks, and patterned payloads. Other helpers move bytes into and out of
 * memory handles. IffFixture gives each test a temporary folder and compares the live handle count
 * taken in SetUp with the one in TearDown, so any handle left undisposed fails the test. Tests
 * write a built image with WriteFile, let the code under test work on it, then compare with
 * ReadFile.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/ByteIO.h"
#include "foundation/TypeCode.h"
#include "tests/TempFolder.h"
#include "iff/IFFFormat.h"
#include "iff/MemoryHandle.h"

// A temporary folder per test, byte builders for hand-made files, and a check that
// every memory handle made during the test was disposed.

namespace ifftest {

using Bytes = std::vector<std::uint8_t>;

inline constexpr std::uint32_t kSPR2 = foundation::TypeCode("SPR2");
inline constexpr std::uint32_t kOBJD = foundation::TypeCode("OBJD");
inline constexpr std::uint32_t kBMP = foundation::TypeCode("BMP_");

inline Bytes ToBytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

inline void Append(Bytes& out, const Bytes& more) { out.insert(out.end(), more.begin(), more.end()); }

// A 2.x chunk: header (big-endian) with label zero-filled to 64, then the payload.
inline Bytes Chunk2(std::uint32_t type, std::int16_t id, std::uint16_t flags, std::string_view label,
                    const Bytes& payload, std::uint32_t sizeOverride = 0)
{
    Bytes out;
    foundation::ByteWriter w(out);
    iff::ChunkHeader header;
    header.type = type;
    // A zero sizeOverride means the real size is used, so a size of zero can't be forced. The 76
    // is the header's own size: 4 type, 4 size, 2 id, 2 flags and the 64-byte label. So a 20-byte
    // payload gives 96.
    header.size = sizeOverride ? sizeOverride : static_cast<std::uint32_t>(payload.size() + 76);
    header.id = id;
    header.flags = flags;
    header.label = std::string(label);
    iff::WriteChunkHeader(w, iff::Layout::V2, header);
    w.bytes(payload);
    return out;
}

// The 16-byte big-endian header (tag, size, id, flags, name key) comes first, and its size counts
// header plus payload, so 8 payload bytes give 24. There is no override, so tests corrupt the size
// by patching bytes afterwards.
inline Bytes Chunk10(std::uint32_t type, std::int16_t id, std::uint16_t flags, std::int32_t nameKey,
                     const Bytes& payload)
{
    Bytes out;
    foundation::ByteWriter w(out);
    w.tag(type);
    w.u32be(static_cast<std::uint32_t>(payload.size() + 16));
    w.i16be(id);
    w.u16be(flags);
    w.i32be(nameKey);
    w.bytes(payload);
    return out;
}

inline Bytes Header25(std::uint32_t mapOffset = 0)
{
    auto h = iff::FileHeader25(mapOffset);
    return Bytes(h.begin(), h.end());
}

inline Bytes Header10()
{
    auto h = iff::FileHeader10();
    return Bytes(h.begin(), h.end());
}

// Byte i is seed + 7 * i, wrapping modulo 256. Seed 1 gives 1, 8, 15, …, and two sizes with the
// same seed share a prefix.
inline Bytes Payload(std::size_t size, std::uint8_t seed = 1)
{
    Bytes out(size);
    for (std::size_t i = 0; i < size; ++i)
        out[i] = static_cast<std::uint8_t>(seed + i * 7);
    return out;
}

inline iff::Handle HandleOf(const Bytes& bytes)
{
    // The caller owns the returned handle and must dispose it, or TearDown reports a leak. The
    // copy is skipped for an empty vector.
    iff::Handle h = iff::NewHandle(static_cast<std::uint32_t>(bytes.size()));
    if (!bytes.empty())
        std::copy(bytes.begin(), bytes.end(), iff::HandleBytes(h).begin());
    return h;
}

inline Bytes BytesOf(iff::Handle h)
{
    auto span = iff::HandleBytes(h);
    return Bytes(span.begin(), span.end());
}

inline std::uint32_t BE32(const Bytes& bytes, std::size_t at)
{
    // bytes.at throws std::out_of_range unless four bytes exist from at. For example, {0, 0, 1, 2}
    // at 0 gives 0x102.
    return (std::uint32_t(bytes.at(at)) << 24) | (std::uint32_t(bytes.at(at + 1)) << 16)
        | (std::uint32_t(bytes.at(at + 2)) << 8) | bytes.at(at + 3);
}

class IffFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(m_temp.Path().empty());
        m_root = m_temp.Path();
        // Handles made by the test body are compared against this count, so one still live at
        // TearDown breaks the equality.
        m_handlesBefore = iff::LiveHandleCount();
    }
    void TearDown() override
    {
        EXPECT_EQ(iff::LiveHandleCount(), m_handlesBefore) << "a memory handle leaked";
    }

    std::string Path(const std::string& name = "test.iff") const { return m_root + "/" + name; }

    void WriteFile(const Bytes& bytes, const std::string& name = "test.iff") const
    {
        std::ofstream out(Path(name), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    Bytes ReadFile(const std::string& name = "test.iff") const
    {
        std::ifstream in(Path(name), std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }

    TempFolder m_temp{"pictoria-iff"};
    std::string m_root;
    std::size_t m_handlesBefore = 0;
};

}  // namespace ifftest

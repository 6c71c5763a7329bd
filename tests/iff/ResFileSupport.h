#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "IffFixture.h"
#include "tests/TempFolder.h"
#include "iff/MemoryHandle.h"
#include "iff/ResFile.h"
#include "iff/StringSet.h"

// Resource-file helpers over the public interface, and a check that every memory
// handle made during a test was disposed.

using ifftest::Bytes;
using ifftest::BytesOf;
using ifftest::HandleOf;
using ifftest::kBMP;
using ifftest::kOBJD;
using ifftest::kSPR2;
using ifftest::ToBytes;

// Payloads written out in a test: bytes, then text.
inline Bytes B(std::initializer_list<int> values)
{
    Bytes bytes;
    for (int v : values)
        bytes.push_back(static_cast<std::uint8_t>(v));
    return bytes;
}

inline Bytes operator+(Bytes a, const std::string& text)
{
    a.insert(a.end(), text.begin(), text.end());
    return a;
}

// The strings of one language slot (the set's own when -1), "<absent>" for a missing one.
inline std::vector<std::string> Strings(const iff::StringSet& set, int slot = -1)
{
    std::vector<std::string> strings;
    for (int i = 1; i <= set.Count(slot); ++i) {
        const char* text = set.GetString(i, slot);
        strings.push_back(text ? text : "<absent>");
    }
    return strings;
}

// Adds, writes and releases one resource.
inline void Put(iff::iResFile& file, std::uint32_t type, std::int16_t id, std::string_view name, const Bytes& payload,
                bool native = true)
{
    iff::Handle handle = HandleOf(payload);
    ASSERT_EQ(file.AddResource(handle, type, id, name, native), 0);
    ASSERT_EQ(file.WriteResource(handle), 0);
    ASSERT_EQ(file.ReleaseAndDispose(handle), 0);
}

// The payload as stored (no converter); empty with `found` false when missing.
inline Bytes Get(iff::iResFile& file, std::uint32_t type, std::int16_t id, bool* found = nullptr)
{
    iff::Handle handle = file.GetResource(type, id);
    if (found)
        *found = handle != nullptr;
    if (!handle)
        return {};
    Bytes bytes = BytesOf(handle);
    file.ReleaseAndDispose(handle);
    return bytes;
}

class ResFileTest : public TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        m_handlesBefore = iff::LiveHandleCount();
    }
    void TearDown() override
    {
        EXPECT_EQ(iff::LiveHandleCount(), m_handlesBefore) << "every handle is disposed";
        TempFolderTest::TearDown();
    }

    // A new 2.x file with the given resources, closed again.
    template <typename Fill> void MakeFile(const std::string& path, Fill fill)
    {
        iff::IFFResFile2 file;
        ASSERT_EQ(file.Create(path), 0);
        ASSERT_EQ(file.Open(path), 0);
        fill(static_cast<iff::iResFile&>(file));
        ASSERT_EQ(file.Close(), 0);
    }

    std::size_t m_handlesBefore = 0;
};

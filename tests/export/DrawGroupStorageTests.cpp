/*
 * Tests storing and loading draw groups through an IFF resource file. The fixture creates a fresh
 * file for each test and records the live handle count before opening it. TearDown closes the file
 * and expects the same count, so any handle a test leaves unreleased makes it fail. Reopen closes
 * and opens the file so that reads come from disk, and StoredPayload copies a stored resource's
 * bytes before releasing its handle.
 */
#include "export/core/DrawGroupStorage.h"

#include "iff/MemoryHandle.h"
#include "iff/ResFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>

using namespace exporter;

namespace {

// A fresh 2.x object file in a folder of its own; every handle made during a test must be
// gone at its end.
class DrawGroupFile : public testing::Test {
protected:
    void SetUp() override
    {
        m_folder = std::filesystem::temp_directory_path() / ("pictoria-dgrp-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(m_folder);
        m_path = (m_folder / "painting.iff").string();
        m_handles = iff::LiveHandleCount();
        ASSERT_EQ(m_file.Create(m_path), iff::kNoError);
        ASSERT_EQ(m_file.Open(m_path), iff::kNoError);
    }
    void TearDown() override
    {
        m_file.Close();
        EXPECT_EQ(iff::LiveHandleCount(), m_handles);
        std::filesystem::remove_all(m_folder);
    }
    void Reopen()
    {
        ASSERT_EQ(m_file.Close(), iff::kNoError);
        ASSERT_EQ(m_file.Open(m_path), iff::kNoError);
    }
    void AddRaw(std::int16_t id, const std::vector<std::uint8_t>& payload)
    {
        iff::Handle handle = iff::NewHandle(static_cast<std::uint32_t>(payload.size()));
        std::copy(payload.begin(), payload.end(), iff::HandleBytes(handle).begin());
        ASSERT_EQ(m_file.AddResource(handle, kTypeDrawGroups, id, "raw", true), iff::kNoError);
        ASSERT_EQ(m_file.ReleaseAndDispose(handle), iff::kNoError);
    }
    std::vector<std::uint8_t> StoredPayload(std::int16_t id)
    {
        iff::Handle handle = m_file.GetResource(kTypeDrawGroups, id);
        // An absent resource gives an empty vector.
        if (!handle)
            return {};
        EXPECT_TRUE(m_file.IsNative(handle));
        auto bytes = iff::HandleBytes(handle);
        std::vector<std::uint8_t> payload(bytes.begin(), bytes.end());
        m_file.ReleaseAndDispose(handle);
        return payload;
    }

    std::filesystem::path m_folder;
    std::string m_path;
    size_t m_handles = 0;
    iff::IFFResFile2 m_file;
};

DrawGroupList SampleList()
{
    DrawGroupList list;
    list.name = "Painting draw groups";
    DrawGroupSprite sprite{100, 3, -12, 34, 0.25f, 1.0f, -1.0f, 1};
    // The first image has direction mask 0x01, zoom 3 and two sprites, and the second has none, so
    // an empty sprite list round-trips too.
    list.images.push_back({0x01, 3, {sprite, sprite}});
    list.images.push_back({0x44, 1, {}});
    return list;
}

}  // namespace

TEST_F(DrawGroupFile, StoreThenLoadKeepsNameAndImages)
{
    DrawGroupList list = SampleList();
    ASSERT_EQ(StoreDrawGroups(m_file, 100, list), iff::kNoError);
    Reopen();
    // The payload is read after Reopen, so these are the bytes on disk.
    EXPECT_EQ(StoredPayload(100), WriteDrawGroupPayload(list));

    DrawGroupList loaded;
    loaded.images.push_back({});  // loading starts from an empty list
    ASSERT_EQ(LoadDrawGroups(m_file, 100, loaded), iff::kNoError);
    EXPECT_EQ(loaded.name, list.name);
    // The lists are compared through their payloads, which cover every image field but not the
    // name, which is checked above.
    EXPECT_EQ(WriteDrawGroupPayload(loaded), WriteDrawGroupPayload(list));
}

TEST_F(DrawGroupFile, MissingGroupsLeaveAnEmptyListThatStillStores)
{
    DrawGroupList list = SampleList();
    // The load clears the list even when nothing is found, and it leaves the same error on the
    // file.
    std::int32_t error = LoadDrawGroups(m_file, 100, list);
    EXPECT_EQ(error, iff::kErrNotFound);
    EXPECT_EQ(m_file.GetError(), error);
    EXPECT_TRUE(list.images.empty());
    EXPECT_TRUE(list.name.empty());
    ASSERT_EQ(StoreDrawGroups(m_file, 100, list), iff::kNoError);
    // 0x24 0x4E is 20004 in little-endian (0x4E24), followed by four zero bytes for no images.
    EXPECT_EQ(StoredPayload(100), (std::vector<std::uint8_t>{0x24, 0x4E, 0, 0, 0, 0}));
}

TEST_F(DrawGroupFile, OlderVersionIsStoredBackAs20004)
{
    // Version 20003: one image, direction 2, zoom 2, one sprite without the two further floats.
    std::vector<std::uint8_t> old = {0x23, 0x4E, 1, 0, 0,   0, 4, 0, 0,    0,    2, 0, 0,    0,
                                     1,    0,    0, 0, 100, 0, 0, 0, 5,    0,    0, 0, 0xF9, 0xFF,
                                     0xFF, 0xFF, 9, 0, 0,   0, 0, 0, 0x80, 0x3F, 0, 0, 0,    0};
    AddRaw(100, old);
    DrawGroupList list;
    ASSERT_EQ(LoadDrawGroups(m_file, 100, list), iff::kNoError);
    // The name comes from the resource name that AddRaw gives.
    EXPECT_EQ(list.name, "raw");
    ASSERT_EQ(StoreDrawGroups(m_file, 100, list), iff::kNoError);
    Reopen();
    std::vector<std::uint8_t> expected = old;
    expected[0] = 0x24;
    // Only the first byte changes, to make 20004, and the one sprite, being last, gains its two
    // further floats as 8 zero bytes at the end.
    expected.insert(expected.end(), 8, 0);
    EXPECT_EQ(StoredPayload(100), expected);
}

TEST_F(DrawGroupFile, ShortPayloadIsAReadError)
{
    // Version 20004 and an image count of 1 are followed by one stray byte, which is too short for
    // the image.
    AddRaw(100, {0x24, 0x4E, 1, 0, 0, 0, 1});
    DrawGroupList list;
    EXPECT_EQ(LoadDrawGroups(m_file, 100, list), iff::kErrShortRead);
    EXPECT_EQ(m_file.GetError(), iff::kErrShortRead);
    EXPECT_TRUE(list.images.empty());
}

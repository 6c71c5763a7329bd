#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

// A fresh folder per test, made the current folder while the test runs (the
// search paths are relative to it).
class TempFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/pictoria-test-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_root = pattern;
        m_oldCwd = std::filesystem::current_path();
        std::filesystem::current_path(m_root);
    }
    void TearDown() override
    {
        std::filesystem::current_path(m_oldCwd);
        std::filesystem::remove_all(m_root);
    }

    std::string Path(const std::string& relative) const { return m_root + "/" + relative; }

    void WriteFile(const std::string& relative, const std::string& bytes) const
    {
        std::filesystem::create_directories(std::filesystem::path(Path(relative)).parent_path());
        std::ofstream(Path(relative), std::ios::binary) << bytes;
    }

    std::string ReadFile(const std::string& relative) const
    {
        std::ifstream in(Path(relative), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    bool Exists(const std::string& relative) const { return std::filesystem::exists(Path(relative)); }

    std::string m_root;
    std::filesystem::path m_oldCwd;
};

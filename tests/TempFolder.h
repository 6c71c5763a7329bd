#pragma once

#include "tests/TempPath.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <unistd.h>

// A fresh temporary folder, removed with everything in it when its owner goes, also after a
// failed assertion. `Path()` is empty when the folder could not be made.
class TempFolder {
public:
    explicit TempFolder(const std::string& name = "pictoria-test")
        : m_path(MakeTempFolder(name))
    {
    }
    ~TempFolder()
    {
        std::error_code ignored;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

// A temporary folder that is the current folder while it lives (the search paths are relative
// to it); the previous current folder comes back before the folder goes.
class CurrentTempFolder : public TempFolder {
public:
    explicit CurrentTempFolder(const std::string& name = "pictoria-test")
        : TempFolder(name)
    {
        std::error_code ignored;
        m_previous = std::filesystem::current_path(ignored);
        if (!Path().empty())
            std::filesystem::current_path(Path(), ignored);
    }
    ~CurrentTempFolder()
    {
        std::error_code ignored;
        std::filesystem::current_path(m_previous, ignored);
    }

private:
    std::filesystem::path m_previous;
};

// A fresh folder per test, made the current folder while the test runs.
class TempFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_folder = std::make_unique<CurrentTempFolder>();
        ASSERT_FALSE(m_folder->Path().empty()) << "no temporary folder";
        m_root = m_folder->Path();
    }
    void TearDown() override { m_folder.reset(); }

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

    std::unique_ptr<CurrentTempFolder> m_folder;
    std::string m_root;
};

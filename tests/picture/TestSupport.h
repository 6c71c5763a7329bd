#pragma once

#include "BuildPaths.h"
#include <QTemporaryDir>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace testsupport {

// A program folder of the test's own, holding a copy of the codec library when asked.
struct ProgramFolder {
    QTemporaryDir dir;
    std::string path;

    explicit ProgramFolder(bool withCodec)
    {
        path = dir.path().toStdString();
        if (withCodec)
            std::filesystem::copy_file(std::string(PICTORIA_PROGRAM_DIR) + "/libpixlode.so", path + "/libpixlode.so");
    }
    std::string File(const std::string& name) const { return path + "/" + name; }
};

// The codec library is looked for in the current folder, as the wizard makes its program
// folder current.
struct CurrentFolder {
    std::filesystem::path saved = std::filesystem::current_path();
    explicit CurrentFolder(const std::string& folder) { std::filesystem::current_path(folder); }
    ~CurrentFolder() { std::filesystem::current_path(saved); }
};

}  // namespace testsupport

#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

// Makes a fresh folder of its own, "<name>-XXXXXX", under the temporary folder the runner
// gives ($TMPDIR, else /tmp); its path, or empty when it could not be made. Tests and
// benchmarks alike, so a run leaves nothing where it was not told to write.
inline std::string MakeTempFolder(const std::string& name)
{
    std::error_code error;
    const std::filesystem::path base = std::filesystem::temp_directory_path(error);
    std::string pattern = ((error ? std::filesystem::path("/tmp") : base) / (name + "-XXXXXX")).string();
    return ::mkdtemp(pattern.data()) ? pattern : std::string();
}

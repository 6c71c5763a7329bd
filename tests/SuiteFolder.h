#pragma once

#include <filesystem>
#include <system_error>

// A folder of files made once for all the tests of a program (saved paintings, say) and
// removed when the program ends. `Cache()` is its path, empty until a test makes it.
class SuiteFolder {
public:
    SuiteFolder() = default;
    SuiteFolder(const SuiteFolder&) = delete;
    SuiteFolder& operator=(const SuiteFolder&) = delete;
    ~SuiteFolder()
    {
        std::error_code ignored;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ignored);
    }

    std::filesystem::path& operator()() { return m_path; }

private:
    std::filesystem::path m_path;
};

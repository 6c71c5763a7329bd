#include "foundation/RunLog.h"

#include <cstdio>
#include <cstring>

namespace foundation {

namespace {

std::string& StartFolderStorage()
{
    static std::string folder;
    return folder;
}

// The line buffer held 1,024 bytes with the newline and terminator; longer
// messages are cut rather than overrun.
constexpr size_t kMaxLine = 1022;

void AppendLine(const char* text, const char* mode)
{
    std::string path = StartFolderStorage();
    if (!path.empty() && path.back() != '/')
        path += '/';
    path += "PICT_Log.txt";

    size_t length = text ? std::strlen(text) : 0;
    if (length > kMaxLine)
        length = kMaxLine;

    // A log that cannot be opened is silently skipped: a read-only start folder must not stop the program.
    FILE* file = std::fopen(path.c_str(), mode);
    if (!file)
        return;
    // Text mode turned every newline into CR LF, embedded ones included.
    for (size_t i = 0; i < length; ++i) {
        if (text[i] == '\n')
            std::fputc('\r', file);
        std::fputc(text[i], file);
    }
    std::fwrite("\r\n", 1, 2, file);
    std::fclose(file);
}

}  // namespace

void SetStartFolder(const std::string& folder) { StartFolderStorage() = folder; }

const std::string& StartFolder() { return StartFolderStorage(); }

void StartLog(const char* text) { AppendLine(text, "wb"); }

void WriteLog(const char* text) { AppendLine(text, "ab"); }

void WriteLogValue(const char* label, const char* value)
{
    WriteLog(label);
    WriteLog(value);
}

}  // namespace foundation

#include "foundation/RunLog.h"

#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>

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

// Lines kept by a batch, not yet on disk; the thread whose batch it is.
struct Kept {
    std::mutex lock;
    std::string lines;
    int depth = 0;
    std::thread::id owner;
};

Kept& KeptLines()
{
    static Kept kept;
    return kept;
}

// A batch writes what it gathered once it holds this much.
constexpr size_t kBatchBytes = 16 * 1024;

void Write(const std::string& lines, const char* mode)
{
    std::string path = StartFolderStorage();
    if (!path.empty() && path.back() != '/')
        path += '/';
    path += "PICT_Log.txt";
    // A log that cannot be opened is silently skipped: a read-only start folder must not stop the program.
    FILE* file = std::fopen(path.c_str(), mode);
    if (!file)
        return;
    std::fwrite(lines.data(), 1, lines.size(), file);
    std::fclose(file);
}

// Under the lock.
void WriteKept(Kept& kept)
{
    if (kept.lines.empty())
        return;
    Write(kept.lines, "ab");
    kept.lines.clear();
}

void AppendLine(const char* text, const char* mode)
{
    size_t length = text ? std::strlen(text) : 0;
    if (length > kMaxLine)
        length = kMaxLine;
    std::string line;
    line.reserve(length + 4);
    // Text mode turned every newline into CR LF, embedded ones included.
    for (size_t i = 0; i < length; ++i) {
        if (text[i] == '\n')
            line += '\r';
        line += text[i];
    }
    line += "\r\n";

    Kept& kept = KeptLines();
    const std::lock_guard<std::mutex> held(kept.lock);
    const bool truncating = mode[0] == 'w';
    if (kept.depth > 0 && kept.owner == std::this_thread::get_id() && !truncating) {
        kept.lines += line;
        if (kept.lines.size() >= kBatchBytes)
            WriteKept(kept);
        return;
    }
    if (truncating)
        kept.lines.clear();  // the old log's lines go with it
    else
        WriteKept(kept);
    Write(line, mode);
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

LogBatch::LogBatch()
{
    Kept& kept = KeptLines();
    const std::lock_guard<std::mutex> held(kept.lock);
    // Another thread's batch ends here; its lines so far go first.
    if (kept.depth > 0 && kept.owner != std::this_thread::get_id()) {
        WriteKept(kept);
        kept.depth = 0;
    }
    kept.owner = std::this_thread::get_id();
    ++kept.depth;
}

LogBatch::~LogBatch()
{
    Kept& kept = KeptLines();
    const std::lock_guard<std::mutex> held(kept.lock);
    if (kept.owner != std::this_thread::get_id())
        return;
    if (kept.depth > 0 && --kept.depth == 0)
        WriteKept(kept);
}

}  // namespace foundation

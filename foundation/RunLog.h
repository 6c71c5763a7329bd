#pragma once

#include <string>

// The run log PICT_Log.txt in the start folder: one line per event, opened and
// closed for every line, CR LF line ends on disk as the original text mode wrote them.

namespace foundation {

// The start folder, read once at start-up; the log lives there.
void SetStartFolder(const std::string& folder);
const std::string& StartFolder();

// First line of a run: truncates the log.
void StartLog(const char* text);

// Every later line, from any subsystem.
void WriteLog(const char* text);

// Label line ending in a colon, then the value on its own line.
void WriteLogValue(const char* label, const char* value);

// While one lives, the lines of this thread's work (a save's hundred) are kept and written
// together when it ends, in one open and one write, or sooner when many have gathered; the
// log is still never held open between writes. A line of another thread, or the start of a
// new log, writes what was kept first, so the order on disk stays the order of events.
class LogBatch {
public:
    LogBatch();
    ~LogBatch();
    LogBatch(const LogBatch&) = delete;
    LogBatch& operator=(const LogBatch&) = delete;
};

}  // namespace foundation

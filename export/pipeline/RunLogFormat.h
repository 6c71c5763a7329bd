#pragma once

#include "foundation/RunLog.h"

#include <cstdio>

namespace exporter {

// One run-log line from a printf format.
template <typename... Args> void LogFormat(const char* format, Args... args)
{
    char line[512];
    std::snprintf(line, sizeof line, format, args...);
    foundation::WriteLog(line);
}

}  // namespace exporter

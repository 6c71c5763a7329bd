#pragma once

#include <cstdint>
#include <functional>
#include <string>

// Copies `source` over `target` so that the installed file is never left half written: the
// bytes go into a hidden temporary file beside the target, which is flushed to disk and then
// renamed over the target. On any failure the target is untouched and the temporary file is
// gone. The new file keeps the permissions of the one it replaces (it must stay executable),
// and its owner and group where this user may set them.
// `progress` receives the running count of bytes copied after every block.
bool CopyOver(const std::string& source, const std::string& target,
              const std::function<void(std::uint64_t copied)>& progress);

// Whether both files can be read and hold the same bytes (one file under two names does).
bool SameContents(const std::string& first, const std::string& second);

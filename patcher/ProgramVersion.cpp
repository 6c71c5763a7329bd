/*
 * Scans a program file in 1 MiB blocks for the build's version mark and returns the text after it,
 * up to the newline, reading at most 1 GiB. A sliding window carries the last mark-plus-32 bytes
 * of each block into the next one, so a mark that is split across two blocks is still found.
 */
#include "ProgramVersion.h"

#include <algorithm>
#include <fstream>
#include <vector>

#ifndef PICTORIA_VERSION_MARK
#error "the build defines PICTORIA_VERSION_MARK"
#endif

namespace {

constexpr std::size_t kBlock = 1u << 20;
// Far beyond any Pictoria; a larger file is not one.
constexpr std::uintmax_t kMaximumProgramBytes = 1u << 30;
constexpr std::size_t kMaximumVersionLength = 32;

}  // namespace

std::optional<std::string> ProgramVersion(const std::string& programFile)
{
    const std::string mark = PICTORIA_VERSION_MARK;
    std::ifstream in(programFile, std::ios::binary);
    if (!in)
        return std::nullopt;
    // Blocks overlap by the mark and the longest version, so a mark across two blocks is found.
    const std::size_t overlap = mark.size() + kMaximumVersionLength;
    std::vector<char> window;
    std::uintmax_t read = 0;
    std::vector<char> block(kBlock);
    while (read < kMaximumProgramBytes) {
        in.read(block.data(), static_cast<std::streamsize>(block.size()));
        const std::size_t got = static_cast<std::size_t>(in.gcount());
        // A read that returns nothing, whether at the end of the file or on an error, ends the
        // scan with no version.
        if (got == 0)
            break;
        read += got;
        window.insert(window.end(), block.begin(), block.begin() + static_cast<std::ptrdiff_t>(got));
        for (auto at = window.begin();
             (at = std::search(at, window.end(), mark.begin(), mark.end())) != window.end(); ++at) {
            const auto version = at + static_cast<std::ptrdiff_t>(mark.size());
            const auto end = std::find(version, window.end(), '\n');
            // A mark with no newline yet is waited for only while it lies in the carried tail and
            // more data can come; after the last short read it is rejected.
            if (end == window.end() && static_cast<std::size_t>(window.end() - at) < overlap && in)
                break;  // the rest comes with the next block
            if (end != window.end() && end != version && static_cast<std::size_t>(end - version) <= kMaximumVersionLength)
                return std::string(version, end);
        }
        if (window.size() > overlap)
            window.erase(window.begin(), window.end() - static_cast<std::ptrdiff_t>(overlap));
    }
    return std::nullopt;
}

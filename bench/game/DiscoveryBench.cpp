/*
 * Times FindInstallations over a temporary home holding kPrefixes Wine prefixes. Each prefix has a
 * large machine registry whose last key names its game folder, a dosdevices/c: link into drive_c,
 * and fifty painting files in that folder. Home builds everything in its constructor and deletes
 * it in its destructor. The benchmark keeps one static Home, so set-up happens once and is never
 * timed.
 */
#include "game/Installations.h"
#include "tests/TempPath.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr int kPrefixes = 20;

// A machine registry of about 1.5 MB, the size of a fresh 64-bit Wine prefix's, with the
// game's key near the end.
std::string Registry(int prefix)
{
    std::string text = "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n#arch=win64\n\n";
    for (int key = 0; key < 12000; ++key) {
        // Twelve thousand filler keys come before the game's key, so a reader passes through most
        // of the file before reaching it.
        text += "[Software\\\\Classes\\\\CLSID\\\\{" + std::to_string(100000 + key) + "-0000-0000-C000-000000000046}] 1700000000\n";
        text += "#time=1da2b3c4d5e6f70\n@=\"Some Component\"\n\"ThreadingModel\"=\"Both\"\n\n";
    }
    text += "[Software\\\\Wow6432Node\\\\Torva\\\\The Nimos] 1700000000\n\"NIMOS_DATA\"=\"C:\\\\Games\\\\Nimos" +
            std::to_string(prefix) + "\"\n";
    return text;
}

class Home {
public:
    Home()
    {
        m_root = MakeTempFolder("pictoria-game-bench");
        for (int p = 0; p < kPrefixes; ++p) {
            const fs::path prefix = m_root / ".local/share/wineprefixes" / ("prefix" + std::to_string(p));
            const fs::path objects = prefix / "drive_c/Games" / ("Nimos" + std::to_string(p)) / "GameData/UserObjects";
            fs::create_directories(objects);
            fs::create_directories(prefix / "dosdevices");
            // The relative link resolves to the prefix's own drive_c, so the C: path in the
            // registry leads to the folder made above.
            fs::create_directory_symlink("../drive_c", prefix / "dosdevices/c:");
            std::ofstream(prefix / "system.reg", std::ios::binary) << Registry(p);
            for (int i = 0; i < 50; ++i)
                std::ofstream(objects / ("painting" + std::to_string(i) + ".iff")) << "FORM";
        }
    }
    ~Home()
    {
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }
    game::Places Places() const { return {m_root, {}, m_root / ".local/share", m_root / ".config"}; }

private:
    fs::path m_root;
};

void BM_FindInstallations20Prefixes(benchmark::State& state)
{
    static Home home;
    for (auto _ : state) {
        std::vector<game::Installation> found = game::FindInstallations(home.Places());
        // One installation per prefix is expected; any other count marks the run as failed.
        if (found.size() != kPrefixes)
            state.SkipWithError("not every game was found");
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_FindInstallations20Prefixes)->Unit(benchmark::kMillisecond);

}  // namespace

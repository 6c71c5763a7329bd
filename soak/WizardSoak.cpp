// The wizard kept busy in one process: every step ticked 10,000 times with the cursor
// wandering over the screen, then 100 saves clicked through from the first step. Resident
// memory and open descriptors are read after a warm-up and at the end of each phase; the
// program fails when either grew. Run by scripts/soak.sh, not part of the test suite.

#include "app/CEaselwrightDlg.h"
#include "platform/system/Clock.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/SaveFileDialog.h"
#include "screen/ElementId.h"
#include "screen/Screen.h"
#include "soak/ClickElement.h"
#include "tests/WizardInstallation.h"

#include <QApplication>
#include <QDir>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using enum screen::ElementId;

constexpr int kTicksPerStep = 10000;
constexpr int kWarmUpTicks = 500;
constexpr int kSaves = 100;
constexpr int kWarmUpSaves = 5;
// Allocator pages that come and go; a leak of a few hundred bytes per tick or a few
// kilobytes per save is well above it.
constexpr long kRssToleranceKiB = 512;

struct Usage {
    long rssKiB = 0;
    int descriptors = 0;
};

Usage Measure()
{
    ::malloc_trim(0);  // freed memory back to the system, so only what is still held counts
    Usage usage;
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    usage.rssKiB = resident * (::sysconf(_SC_PAGESIZE) / 1024);
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd"))
        ++usage.descriptors;
    return usage;
}

class Soak {
public:
    explicit Soak(const fs::path& root)
        : m_root(root)
    {
        if (!LayOutWizardInstallation(root)) {
            std::fprintf(stderr, "soak: the game folder could not be recorded in the settings\n");
            std::exit(1);
        }

        m_dialog = std::make_unique<CEaselwrightDlg>(app::ProgramFolderAt(QDir::currentPath().toStdString()));
        m_dialog->SetDialogRunner([](QDialog&) { return int(QDialog::Rejected); });
        m_dialog->show();
        m_dialog->Tick();
    }

    fs::path Objects() const { return m_root / "game/GameData/UserObjects"; }

    // True when nothing grew.
    bool TickEveryStep()
    {
        bool steady = true;
        for (int index = 0; index < app::kStepCount; ++index) {
            GoToStep(static_cast<app::Step>(index));
            Tick(kWarmUpTicks);
            const Usage before = Measure();
            Tick(kTicksPerStep - kWarmUpTicks);
            steady = Report("step " + std::to_string(index) + ", " + std::to_string(kTicksPerStep) + " ticks", before,
                            Measure())
                && steady;
        }
        return steady;
    }

    bool SaveRepeatedly()
    {
        int saved = 0;
        platform::SetSaveFileHandler([&](const platform::SaveFileRequest&) -> std::optional<std::string> {
            return (Objects() / ("Soak" + std::to_string(saved) + ".iff")).string();
        });
        // Each save ends with a message naming the file.
        platform::SetMessageHandler([](const platform::MessageRequest&) { return platform::MessageResult::Ok; });
        Usage before;
        for (; saved < kSaves; ++saved) {
            if (saved == kWarmUpSaves)
                before = Measure();
            GoToStep(app::kLastStep);
            Click(SaveUp);
            if (m_dialog->CurrentStep() != app::kFirstStep
                || !fs::exists(Objects() / ("Soak" + std::to_string(saved) + ".iff"))) {
                std::fprintf(stderr, "save %d did not land\n", saved + 1);
                return false;
            }
        }
        platform::SetSaveFileHandler(nullptr);
        platform::SetMessageHandler(nullptr);
        return Report(std::to_string(kSaves) + " saves", before, Measure());
    }

    void Close() { m_dialog.reset(); }

private:
    void Click(screen::ElementId id) { ClickElement(*m_dialog, id); }

    void GoToStep(app::Step step)
    {
        if (m_dialog->CurrentStep() == app::kFirstStep && step > app::kFirstStep)
            Click(StartUp);
        while (m_dialog->CurrentStep() < step)
            Click(NextUp);
    }

    // The cursor crosses the screen along a diagonal, over the step's buttons.
    void Tick(int count)
    {
        for (int i = 0; i < count; ++i) {
            const int x = (i * 7) % CEaselwrightDlg::kClientWidth, y = (i * 5) % CEaselwrightDlg::kClientHeight;
            QTest::mouseMove(m_dialog.get(), QPoint(x, y));
            m_dialog->Tick();
        }
    }

    static bool Report(const std::string& phase, const Usage& before, const Usage& after)
    {
        const long grown = after.rssKiB - before.rssKiB;
        const bool steady = grown <= kRssToleranceKiB && after.descriptors <= before.descriptors;
        std::printf("%-22s RSS %7ld -> %7ld KiB (%+ld)   descriptors %3d -> %3d   %s\n", phase.c_str(), before.rssKiB,
                    after.rssKiB, grown, before.descriptors, after.descriptors, steady ? "steady" : "GREW");
        std::fflush(stdout);
        return steady;
    }

    fs::path m_root;
    std::unique_ptr<CEaselwrightDlg> m_dialog;
};

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    platform::SetSleepScale(0);  // the press feedback's pauses

    const fs::path root = fs::temp_directory_path() / ("pictoria-soak-" + std::to_string(::getpid()));
    fs::remove_all(root);
    bool steady = false;
    {
        Soak soak(root);
        steady = soak.TickEveryStep();
        steady = soak.SaveRepeatedly() && steady;
        soak.Close();
    }
    fs::current_path(fs::temp_directory_path());
    fs::remove_all(root);
    std::puts(steady ? "Nothing grew." : "Something grew: see the lines marked GREW.");
    return steady ? 0 : 1;
}

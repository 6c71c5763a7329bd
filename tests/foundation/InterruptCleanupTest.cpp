/*
 * Tests interrupt cleanup and scratch folders. InstallInterruptCleanup makes SIGINT, SIGTERM and
 * SIGHUP delete the paths registered by live RemovedOnInterrupt guards and then end the process by
 * that same signal. OwnerOfScratchName reads the process id out of "<prefix>-<pid>-<suffix>"
 * names. RemoveLeftovers uses it to delete folders whose owner has ended. ScratchFolder makes such
 * a folder under TMPDIR, clears leftovers of ended owners, and deletes its own folder when it goes
 * out of scope. Signal tests run in forked children so that only the child is killed.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "foundation/InterruptCleanup.h"
#include "tests/TempFolder.h"

using namespace foundation;
namespace fs = std::filesystem;

namespace {

class InterruptCleanupTest : public TempFolderTest { };

// A process that has ended: a child reaped at once.
pid_t EndedProcess()
{
    // The child exits at once and the parent reaps it, so the returned id no longer names a
    // running process unless it is reused.
    pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(0);
    ::waitpid(pid, nullptr, 0);
    return pid;
}

// Creates the file, or overwrites it, with one byte.
void Touch(const fs::path& path) { std::ofstream(path) << "x"; }

}  // namespace

// Each signal in a child of its own: what it registered is gone, what it did not stays, and
// the child ends by that signal, as the shell expects of an interrupted program.
TEST_F(InterruptCleanupTest, AnInterruptRemovesWhatIsRegisteredAndEndsBySignal)
{
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        const fs::path folder = fs::path(m_root) / "scratch", file = fs::path(m_root) / "painting.iff.1-0.part",
                       kept = fs::path(m_root) / "painting.iff", released = fs::path(m_root) / "other.part";
        fs::create_directories(folder / "inner");
        Touch(folder / "picture.bmp");
        Touch(folder / "inner" / "log.txt");
        fs::create_symlink(kept, folder / "link");
        Touch(file);
        Touch(kept);
        Touch(released);
        // The signal is raised in a child so the test process survives to check the status and the
        // files.
        pid_t child = ::fork();
        if (child == 0) {
            InstallInterruptCleanup();
            // The handler must be installed before anything is registered. The inner guard `done`
            // leaves scope before the signal, so `released` must survive.
            RemovedOnInterrupt guardFolder(folder.string()), guardFile(file.string());
            { RemovedOnInterrupt done(released.string()); }
            ::kill(::getpid(), signal);
            ::_exit(0);  // not reached
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // WIFSIGNALED tells an end by the signal apart from the unreachable _exit(0).
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), signal);
        EXPECT_FALSE(fs::exists(folder));
        EXPECT_FALSE(fs::exists(file));
        // The scratch folder holds a symlink to `kept`, so this checks that deletion removed the
        // link, not its target.
        EXPECT_TRUE(fs::exists(kept));  // a link's target is not followed
        EXPECT_TRUE(fs::exists(released));
    }
}

TEST_F(InterruptCleanupTest, LeftoversOfEndedProcessesAreRemovedAndNoOthers)
{
    const pid_t ended = EndedProcess();
    const std::string gone = "pictoria-export-" + std::to_string(ended) + "-abc123";
    const std::string mine = "pictoria-export-" + std::to_string(::getpid()) + "-abc123";
    const std::string running = "pictoria-export-1-abc123";  // init always runs
    fs::create_directories(fs::path(m_root) / gone / "inner");
    Touch(fs::path(m_root) / gone / "inner" / "picture.bmp");
    // These are the current process, process 1, a name with no id and an unrelated name, and none
    // of them may be removed.
    for (const std::string& name : {mine, running, std::string("pictoria-export-abc123"), std::string("other")})
        fs::create_directories(fs::path(m_root) / name);

    const auto owner = [](std::string_view name) { return OwnerOfScratchName("pictoria-export", name); };
    // The return value is the count of folders removed, here only the ended process's folder with
    // its contents.
    EXPECT_EQ(RemoveLeftovers(m_root, owner), 1);
    EXPECT_FALSE(fs::exists(fs::path(m_root) / gone));
    for (const std::string& name : {mine, running, std::string("pictoria-export-abc123"), std::string("other")})
        EXPECT_TRUE(fs::exists(fs::path(m_root) / name)) << name;
}

TEST(OwnerOfScratchName, ReadsTheProcessIdOnlyFromItsOwnNames)
{
    const struct {
        const char* name;
        std::optional<pid_t> owner;
    } cases[] = {
        {"pictoria-export-4242-Xy12ab", 4242},
        {"pictoria-export-4242-", 4242},
        {"pictoria-export-Xy12ab", std::nullopt},
        {"pictoria-export--1-Xy12ab", std::nullopt},
        {"pictoria-export-12a-Xy12ab", std::nullopt},
        {"pictoria-exports-4242-Xy12ab", std::nullopt},
        {"pictoria-export-12345678901-x", std::nullopt},
    };
    // The cases show an empty suffix is accepted, while a negative id, a non-digit, a longer
    // prefix and an 11-digit id too large for pid_t all give no owner.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(OwnerOfScratchName("pictoria-export", c.name), c.owner);
    }
}

TEST_F(InterruptCleanupTest, AScratchFolderGoesWithItsOwnerAndClearsThoseOfEndedOnes)
{
    // Saved so TMPDIR can be restored at the end, because ScratchFolder is pointed at the test
    // folder through it.
    const std::string previous = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
    ::setenv("TMPDIR", m_root.c_str(), 1);
    const fs::path abandoned = fs::path(m_root) / ("pictoria-test-" + std::to_string(EndedProcess()) + "-abc123");
    fs::create_directories(abandoned);
    std::string made;
    {
        ScratchFolder scratch("pictoria-test");
        made = scratch.Path();
        ASSERT_FALSE(made.empty());
        EXPECT_EQ(fs::path(made).parent_path(), fs::path(m_root));
        EXPECT_EQ(OwnerOfScratchName("pictoria-test", fs::path(made).filename().string()), ::getpid());
        EXPECT_TRUE(fs::is_directory(made));
        // Constructing the ScratchFolder already removed the folder left by the ended process.
        EXPECT_FALSE(fs::exists(abandoned));
        Touch(fs::path(made) / "picture.bmp");
    }
    // The folder is gone after scope even though it held a file.
    EXPECT_FALSE(fs::exists(made));
    if (previous.empty())
        ::unsetenv("TMPDIR");
    else
        ::setenv("TMPDIR", previous.c_str(), 1);
}

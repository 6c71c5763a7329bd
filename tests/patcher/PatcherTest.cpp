/*
 * Tests the patcher end to end inside a temporary folder. The tests cover finding the installation
 * through settings files and program folders, planning a patch, and copying with one progress step
 * per thousand bytes. They also cover refusing when the program runs, belongs to a package or
 * cannot be copied, reading a program's version line, and placing the machine-wide settings file.
 * The PatchTest fixture lays out a new program, an installed one and settings that name the
 * installation. Run builds a Patcher over a fresh RecordingView, and each test compares the view's
 * events, plus a Snapshot of the whole tree taken before and after the run. Two RAII helpers
 * create the failure conditions: one drops root's permission override and one caps file size.
 */
#include <functional>
#include <optional>

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "BuildPaths.h"
#include "Patcher.h"
#include "ProgramVersion.h"
#include "TestSupport.h"

namespace {

// Each expected event is a whole string: the event kind, a colon, then the text. Tests compare
// complete event lists against these, so a changed word fails every test that uses the constant.
const std::string kNotFound = "message: Error: Pictoria was not found on your computer. Please install Pictoria first.";
const std::string kMissing = "message: Error: Pictoria Patch file is missing. Try downloading again.";
const std::string kCannotCopy = "message: Error: Can not open files for copy. Close all programs and try again.";
const std::string kProgramRunning = "message: Error: Can not open files for copy. Close Pictoria and try again.";
const std::string kShowProgress = "progress: Patching Pictoria ...";

// A new program in `new/`, an installed one in `installed/`, settings naming `installed/`.
class PatchTest : public ::testing::Test {
public:
    // ASSERT in SetUp stops the test when the temporary folder could not be made, before any path
    // under it is used. The config folder matches the path SettingsFile returns.
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        QDir(root.path()).mkpath(QStringLiteral("new"));
        QDir(root.path()).mkpath(QStringLiteral("installed"));
        QDir(root.path()).mkpath(QStringLiteral("config/Torva"));
    }

    QString Path(const QString& relative) const { return root.filePath(relative); }
    QString SettingsFile() const { return Path(QStringLiteral("config/Torva/Pictoria.ini")); }
    QString Installed() const { return Path(QStringLiteral("installed/Pictoria")); }
    QString NewProgram() const { return Path(QStringLiteral("new/Pictoria")); }

    // The value names the installation folder, not the program file: for example,
    // WriteSettings(Path("installed")) makes the patcher target installed/Pictoria.
    void WriteSettings(const QString& installation)
    {
        WriteFile(SettingsFile(), "[General]\nPICTORIA_PATH=" + installation.toUtf8() + "\n");
    }

    // No user settings here: the machine-wide ones name the installation. The package lists are
    // the test's own.
    PatchPlaces Places(const QString& sourceFolder) const
    {
        // The user settings file is never written by the fixture, so only the machine-wide file
        // names the installation. The package list folder is left absent by most tests, so no
        // package owns the installed program.
        PatchPlaces places{sourceFolder, SettingsFile(), Path(QStringLiteral("config/user.ini"))};
        places.packageLists = Path(QStringLiteral("dpkg"));
        return places;
    }
    // A new view per call keeps the events of an earlier run out of the next comparison.
    RecordingView Run(const QString& sourceFolder)
    {
        RecordingView view;
        Patcher(view, Places(sourceFolder)).Patch();
        return view;
    }
    RecordingView Run() { return Run(Path(QStringLiteral("new"))); }

    // The finish names how to start the patched program: no Start menu here.
    std::string Complete() const
    {
        // The success message ends with the full path of the installed program, so it depends on
        // the temporary folder of each run.
        return "message: Complete Pictoria has been patched. Start it from your desktop's menu (Graphics), or run "
             + Installed().toStdString() + ".";
    }

    // Every path of the fixture lies under this folder, which QTemporaryDir deletes when the test
    // ends.
    QTemporaryDir root;
};

TEST_F(PatchTest, WithoutAnInstallationOnlyTheNotFoundMessageShowsAndNoFileIsTouched)
{
    struct Case {
        const char* name;
        std::optional<QByteArray> settings;  // nothing: no settings file at all
    };
    const QByteArray installed = root.filePath(QStringLiteral("installed")).toUtf8();
    // The last case has the right key in the wrong section, so only the key under [General] may
    // count.
    const Case cases[] = {
        {"no settings file", std::nullopt},
        {"no value", "[General]\nOTHER=1\n"},
        {"empty value", "[General]\nPICTORIA_PATH=\n"},
        {"value in another section", "[Art]\nPICTORIA_PATH=" + installed + "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case's file is removed first, so the "no settings file" case truly has
        // none.
        QFile::remove(SettingsFile());
        if (c.settings)
            WriteFile(SettingsFile(), *c.settings);
        WriteFile(NewProgram(), PatternBytes(3000, 1));
        WriteFile(Installed(), PatternBytes(2000, 2));
        const auto before = Snapshot(root.path());

        const RecordingView view = Run();

        // Not even the progress event appears, so the installation lookup fails before progress
        // shows.
        EXPECT_EQ(view.events, std::vector<std::string>{kNotFound});
        EXPECT_EQ(Snapshot(root.path()), before);
    }
}

TEST_F(PatchTest, WithoutTheNewProgramOnlyThePatchFileMissingMessageShows)
{
    WriteSettings(Path(QStringLiteral("installed")));
    WriteFile(Installed(), PatternBytes(2000, 2));
    const auto before = Snapshot(root.path());

    const RecordingView view = Run();

    // With no new program there is no size to count, so progress opens and closes without a range
    // event before the message.
    EXPECT_EQ(view.events, (std::vector<std::string>{kShowProgress, "close progress", kMissing}));
    EXPECT_EQ(Snapshot(root.path()), before);
}

TEST_F(PatchTest, CopiesTheNewProgramOverTheInstalledOneOneStepPerThousandBytes)
{
    struct Case {
        int size;
        int steps;
    };
    // Steps are size / 1000, rounded down: 999 gives 0, 2500 gives 2, and 1'000'999 gives 1000.
    const Case cases[] = {{0, 0}, {999, 0}, {1000, 1}, {2500, 2}, {300'000, 300}, {1'000'999, 1000}};
    WriteSettings(Path(QStringLiteral("installed")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        const QByteArray program = PatternBytes(c.size, c.size);
        WriteFile(NewProgram(), program);
        // The old installed program is 4000 bytes, so most cases change the file's size as well as
        // its bytes.
        WriteFile(Installed(), PatternBytes(4000, 9));
        ::chmod(QFile::encodeName(NewProgram()).constData(), 0644);
        ::chmod(QFile::encodeName(Installed()).constData(), 0750);
        // Root patches an installation that belongs to someone else.
        const bool root = ::geteuid() == 0;
        if (root) {
            // Giving the file an owner and group other than root shows whether the copy keeps them
            // rather than taking the runner's.
            ASSERT_EQ(::chown(QFile::encodeName(Installed()).constData(), 4321, 8765), 0);
        }

        const RecordingView view = Run();

        EXPECT_EQ(view.events,
                  (std::vector<std::string>{kShowProgress, "range: " + std::to_string(c.steps), "close progress",
                                            Complete()}));
        // The step count the view received must equal the announced range, so every step is
        // reported.
        EXPECT_EQ(view.steps, c.steps);
        EXPECT_TRUE(ReadFile(Installed()) == program);
        // Exactly one entry means no temporary or backup file is left beside the program.
        EXPECT_EQ(Entries(Path(QStringLiteral("installed"))), QStringList{"Pictoria"});
        // The installed program stays executable as it was.
        struct stat info { };
        ASSERT_EQ(::stat(QFile::encodeName(Installed()).constData(), &info), 0);
        // The mode is the installed file's 0750, not the new file's 0644.
        EXPECT_EQ(info.st_mode & 07777, 0750u);
        if (root) {
            EXPECT_EQ(info.st_uid, 4321u) << "the owner stays";
            EXPECT_EQ(info.st_gid, 8765u) << "the group stays";
        }
    }
}

TEST_F(PatchTest, ARunningInstalledProgramIsInUseAndStaysAsItIs)
{
    // Any program will do as the installed one, as long as it keeps running.
    const QString sleeper = QStandardPaths::findExecutable(QStringLiteral("sleep"));
    ASSERT_FALSE(sleeper.isEmpty());
    WriteSettings(Path(QStringLiteral("installed")));
    WriteFile(NewProgram(), PatternBytes(8000, 3));
    ASSERT_TRUE(QFile::copy(sleeper, Installed()));
    const QByteArray installed = ReadFile(Installed());
    QProcess running;
    // The argument keeps sleep running for 30 seconds, long enough to cover the patch attempt.
    running.start(Installed(), {QStringLiteral("30")});
    ASSERT_TRUE(running.waitForStarted());

    const RecordingView refused = Run();
    // Killing the process and waiting for it before the second Run frees the file, so that run can
    // patch.
    running.kill();
    running.waitForFinished();

    // Here the refusal comes before "close progress", while in the success case the final message
    // comes after it. The 8000-byte new program gives "range: 8".
    EXPECT_EQ(refused.events, (std::vector<std::string>{kShowProgress, "range: 8", kProgramRunning, "close progress"}));
    EXPECT_TRUE(ReadFile(Installed()) == installed);
    EXPECT_EQ(Entries(Path(QStringLiteral("installed"))), QStringList{"Pictoria"});

    EXPECT_EQ(Run().events.back(), Complete()) << "patched once the program has ended";
}

TEST_F(PatchTest, InstallsTheProgramWhenTheFolderHasNone)
{
    WriteSettings(Path(QStringLiteral("installed")));
    WriteFile(NewProgram(), PatternBytes(2500));
    ::chmod(QFile::encodeName(NewProgram()).constData(), 0755);

    const RecordingView view = Run();

    EXPECT_EQ(view.events.back(), Complete());
    EXPECT_TRUE(ReadFile(Installed()) == PatternBytes(2500));
    EXPECT_TRUE(QFileInfo(Installed()).isExecutable());
}

TEST_F(PatchTest, AnInstalledProgramThatIsAlreadyThisVersionStaysAsItIs)
{
    struct Case {
        const char* name;
        const char* sourceFolder;
        QByteArray installed;
        bool running;
    };
    const QByteArray program = PatternBytes(5000);
    // Same size and all bytes equal but the last, so only a comparison of content tells the two
    // apart.
    QByteArray lastByteDiffers = program;
    lastByteDiffers.back() = static_cast<char>(lastByteDiffers.back() + 1);
    const Case cases[] = {
        // Started from the installation folder, source and target are one file.
        {"the installed program itself", "installed", program, false},
        {"the same bytes", "new", program, false},
        // Nothing is replaced, so there is nothing to close first.
        {"the same bytes while it runs", "new", program, true},
    };
    const QString sleeper = QStandardPaths::findExecutable(QStringLiteral("sleep"));
    ASSERT_FALSE(sleeper.isEmpty());
    WriteSettings(Path(QStringLiteral("installed")));
    const std::string upToDate = "message: Up to date Pictoria in " + Path(QStringLiteral("installed")).toStdString()
                               + " is already version " PICTORIA_VERSION ". Nothing was changed.";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A running program is any program that keeps running: sleep, copied as both.
        const QByteArray bytes = c.running ? ReadFile(sleeper) : c.installed;
        WriteFile(Installed(), bytes);
        WriteFile(NewProgram(), bytes);
        ::chmod(QFile::encodeName(Installed()).constData(), 0755);
        QProcess running;
        if (c.running) {
            running.start(Installed(), {QStringLiteral("30")});
            ASSERT_TRUE(running.waitForStarted());
        }
        const auto before = Snapshot(root.path());

        const RecordingView view = Run(Path(QString::fromLatin1(c.sourceFolder)));
        running.kill();
        running.waitForFinished();

        // The range comes from the file size: the 5000-byte program gives "range: 5".
        EXPECT_EQ(view.events, (std::vector<std::string>{kShowProgress, "range: " + std::to_string(bytes.size() / 1000),
                                                         "close progress", upToDate}));
        EXPECT_EQ(Snapshot(root.path()), before);
    }

    // One byte apart is another program.
    WriteFile(Installed(), program);
    WriteFile(NewProgram(), lastByteDiffers);
    EXPECT_EQ(Run().events.back(), Complete());
    EXPECT_TRUE(ReadFile(Installed()) == lastByteDiffers);
}

// Takes away root's right to write anywhere, so folder permissions hold for root as well.
class WithoutPermissionOverride {
public:
    // Users other than root already obey permission bits, so nothing is changed for them. For
    // root, capget reads the current capability sets into m_saved, and a copy loses the three
    // override bits in its effective set. m_dropped records whether capset accepted the reduced
    // sets.
    WithoutPermissionOverride()
    {
        if (::geteuid() != 0)
            return;
        if (::syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        __user_cap_data_struct reduced[2] = {m_saved[0], m_saved[1]};
        // Word 0 holds capabilities 0 to 31, where these three lie. Only the effective set is
        // cleared, so the permitted set still allows the destructor to restore them.
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
        m_dropped = ::syscall(SYS_capset, &m_header, reduced) == 0;
    }
    // The destructor restores the saved sets only when the drop took place, so a failed capset is
    // never undone.
    ~WithoutPermissionOverride()
    {
        if (m_dropped)
            ::syscall(SYS_capset, &m_header, m_saved);
    }
    // This is true when permission bits already bind the process: either it is not root, or root's
    // overrides are gone.
    bool Holds() const { return ::geteuid() != 0 || m_dropped; }

private:
    // Version 3 uses two data words. A pid of 0 means the calling thread.
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[2]{};
    bool m_dropped = false;
};

// Lets a process write no file beyond `bytes`, as a full disk would.
class FileSizeLimit {
public:
    // SIGXFSZ is ignored, so a write past the limit fails with an error instead of ending the test
    // process. Only the soft limit is lowered, and the hard limit stays as it was.
    explicit FileSizeLimit(rlim_t bytes)
    {
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_saved);
        const rlimit limited{bytes, m_saved.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    // The limit is restored before the signal handler, the reverse of the order in which they were
    // set.
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_saved{};
    void (*m_oldHandler)(int) = nullptr;
};

TEST_F(PatchTest, AFailedCopyShowsTheCopyErrorAndLeavesTheInstalledProgramIntact)
{
    struct Case {
        const char* name;
        std::function<void(PatchTest&)> arrange;
        std::function<RecordingView(PatchTest&)> run;
    };
    // Most cases need only a plain Run. The first two wrap it so their restriction lasts exactly
    // as long as the patch does.
    const auto plainRun = [](PatchTest& t) { return t.Run(); };
    const Case cases[] = {
        {"installation folder not writable",
         [](PatchTest& t) { ::chmod(QFile::encodeName(t.Path(QStringLiteral("installed"))).constData(), 0555); },
         [](PatchTest& t) {
             // The capability drop lives until the lambda returns, so it covers the whole Run.
             WithoutPermissionOverride unprivileged;
             // ADD_FAILURE does not stop the case, so the run and its checks still happen.
             if (!unprivileged.Holds())
                 ADD_FAILURE() << "cannot drop root's permission override";
             return t.Run();
         }},
        {"disk full during the copy", [](PatchTest&) {},
         [](PatchTest& t) {
             // 3000 bytes is below the 8000-byte new program, so the copy fails partway. The test
             // expects the 2000-byte installed program to survive.
             FileSizeLimit limit(3000);
             return t.Run();
         }},
        {"installed program is a folder",
         [](PatchTest& t) {
             // A folder holding a file stands where the program should be, so the target cannot be
             // replaced by a file.
             QFile::remove(t.Installed());
             QDir().mkpath(t.Installed());
             WriteFile(t.Installed() + "/keep", "folder content");
         },
         plainRun},
        {"installation folder gone", [](PatchTest& t) { t.WriteSettings(t.Path(QStringLiteral("removed"))); },
         plainRun},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh installation folder. Removing it succeeds because the
        // chmod after the previous run gave the folder write permission again.
        ASSERT_TRUE(QDir(Path(QStringLiteral("installed"))).removeRecursively());
        QDir(root.path()).mkpath(QStringLiteral("installed"));
        WriteSettings(Path(QStringLiteral("installed")));
        WriteFile(NewProgram(), PatternBytes(8000, 3));
        WriteFile(Installed(), PatternBytes(2000, 4));
        c.arrange(*this);
        // The snapshot is taken after arrange, so each case's own setup is part of the state that
        // must stay.
        const auto before = Snapshot(root.path());

        const RecordingView view = c.run(*this);
        ::chmod(QFile::encodeName(Path(QStringLiteral("installed"))).constData(), 0755);

        // All four failures must produce the same events: the copy error after the range, then the
        // progress closes.
        EXPECT_EQ(view.events, (std::vector<std::string>{kShowProgress, "range: 8", kCannotCopy, "close progress"}));
        EXPECT_EQ(Snapshot(root.path()), before) << "the old program or folder changed, or a "
                                                    "temporary file was left behind";
    }
}

// An installed Pictoria records itself in the user's settings; the machine-wide record stays
// the fallback, and a user record whose folder no longer holds the program is passed over.
TEST(FindInstallation, PrefersTheUsersOwnInstallationWhileItHoldsTheProgram)
{
    struct Case {
        const char* name;
        const char* user;     // folder the user's settings name; null: no user settings
        const char* machine;  // folder the machine-wide settings name; null: none
        std::optional<const char*> expected;
    };
    const Case cases[] = {
        {"user's installation", "user", "machine", "user"},
        {"user's installation removed", "gone", "machine", "machine"},
        {"only the machine-wide one", nullptr, "machine", "machine"},
        {"only a removed user installation", "gone", nullptr, std::nullopt},
        {"only the user's", "user", nullptr, "user"},
    };
    // Only "user" and "machine" get a program. A record naming "gone" points to a folder that
    // never exists.
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    for (const char* folder : {"user", "machine"}) {
        QDir(root.path()).mkpath(QString::fromLatin1(folder));
        WriteFile(root.filePath(QString::fromLatin1(folder) + QStringLiteral("/Pictoria")), "program");
    }
    // Every record puts another section first, so the lookup must find the key under [General]. A
    // null folder writes no file at all.
    auto record = [&](const QString& file, const char* folder) {
        if (folder)
            WriteFile(file,
                      "[Art]\nSourcePath=/pictures\n\n[General]\nPICTORIA_PATH="
                          + root.filePath(QString::fromLatin1(folder)).toUtf8() + "\n");
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Files of their own per case: QSettings caches a file it has read by its time stamp and size.
        const QString prefix = root.filePath(QString::number(++number));
        // The fields are the source folder, then the machine-wide settings file, then the user
        // settings file, in the same order as the fixture's Places.
        const PatchPlaces places{root.path(), prefix + QStringLiteral("machine.ini"),
                                 prefix + QStringLiteral("user.ini")};
        record(places.userSettingsFile, c.user);
        record(places.settingsFile, c.machine);
        const std::optional<QString> expected =
            c.expected ? std::optional(root.filePath(QString::fromLatin1(*c.expected))) : std::nullopt;
        EXPECT_EQ(FindInstallation(places), expected);
    }
}

// An installation that has never been started has no record: it is found where it stands.
TEST(FindInstallation, FindsAnInstallationNoSettingsNameByItsProgramFolder)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    // An installation here is a bin folder holding the program, plus a data folder beside it. The
    // lambda returns the bin folder, which is the path FindInstallation is expected to report.
    auto install = [&](const QString& prefix) {
        QDir(root.path()).mkpath(prefix + QStringLiteral("/" PICTORIA_INSTALL_BINDIR));
        WriteFile(root.filePath(prefix + QStringLiteral("/" PICTORIA_INSTALL_BINDIR "/Pictoria")), "program");
        QDir(root.path()).mkpath(prefix + QStringLiteral("/" PICTORIA_INSTALL_DATADIR));
        return root.filePath(prefix + QStringLiteral("/" PICTORIA_INSTALL_BINDIR));
    };
    const QString local = install(QStringLiteral("local"));
    const QString usr = install(QStringLiteral("usr"));
    // The build's program folder holds the program, but no installed data lies beside it.
    QDir(root.path()).mkpath(QStringLiteral("build/program"));
    WriteFile(root.filePath(QStringLiteral("build/program/Pictoria")), "program");
    const QString build = root.filePath(QStringLiteral("build/program"));
    // A bin folder with installed data but no program.
    QDir(root.path()).mkpath(QStringLiteral("empty/" PICTORIA_INSTALL_BINDIR));
    QDir(root.path()).mkpath(QStringLiteral("empty/" PICTORIA_INSTALL_DATADIR));
    const QString empty = root.filePath(QStringLiteral("empty/" PICTORIA_INSTALL_BINDIR));
    const QString recorded = root.filePath(QStringLiteral("recorded"));
    // The recorded folder is never created, yet the last case expects it. So a machine-wide record
    // wins over the folder list without its program being checked.
    WriteFile(root.filePath(QStringLiteral("machine.ini")), "[General]\nPICTORIA_PATH=" + recorded.toUtf8() + "\n");

    struct Case {
        const char* name;
        QStringList folders;
        bool machineRecord;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {"the first installation of the list", {build, empty, local + QStringLiteral("/"), usr}, false, local},
        {"only the package's", {QStringLiteral("/nonexistent/bin"), usr}, false, usr},
        {"no installation among them", {build, empty}, false, std::nullopt},
        {"a record comes first", {local}, true, recorded},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty machine settings path means no record. none.ini is never written, so no user
        // record exists either.
        const PatchPlaces places{root.path(),
                                 c.machineRecord ? root.filePath(QStringLiteral("machine.ini")) : QString(),
                                 root.filePath(QStringLiteral("none.ini")), c.folders};
        EXPECT_EQ(FindInstallation(places), c.expected);
    }
    EXPECT_TRUE(StandardProgramFolders().contains(QStringLiteral("/usr/" PICTORIA_INSTALL_BINDIR)));
}

// A program file as the build makes it: bytes around the line that names its version.
QByteArray ProgramOfVersion(const char* version, int size = 6000)
{
    // With the default size, this gives 3000 pattern bytes, the mark, the version and a newline,
    // then 3000 more bytes.
    return PatternBytes(size / 2, 5) + PICTORIA_VERSION_MARK + version + "\n" + PatternBytes(size / 2, 6);
}

TEST_F(PatchTest, APackageOwnedInstallationIsRefusedNamingThePackage)
{
    struct Case {
        const char* name;
        const char* listFile;
        QByteArray list;
        const char* expected;  // null: not the package's
    };
    const QByteArray installed = Installed().toUtf8();
    const Case cases[] = {
        {"named in its list", "pictoria.list", "/.\n/usr\n" + installed + "\n/usr/share/pictoria\n", "pictoria"},
        {"a list of one architecture", "pictoria:amd64.list", installed, "pictoria"},
        {"another file of the folder", "other.list", installed + "-old\n" + installed.chopped(1) + "\n", nullptr},
        {"not a file list", "pictoria.md5sums", "0123  " + installed + "\n" + installed + "\n", nullptr},
    };
    WriteSettings(Path(QStringLiteral("installed")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(Path(QStringLiteral("dpkg"))).removeRecursively();
        QDir(root.path()).mkpath(QStringLiteral("dpkg"));
        WriteFile(Path(QStringLiteral("dpkg/") + QLatin1String(c.listFile)), c.list);
        WriteFile(Installed(), ProgramOfVersion("1.1"));
        WriteFile(NewProgram(), ProgramOfVersion(PICTORIA_VERSION));
        const auto before = Snapshot(root.path());

        // The plan is taken before Run, from the same places, so the plan's state and the run's
        // events describe the same situation.
        const PatchPlan plan = PlanPatch(Places(Path(QStringLiteral("new"))));
        const RecordingView view = Run();

        if (!c.expected) {
            EXPECT_EQ(plan.state, PatchPlan::State::Ready);
            EXPECT_EQ(view.events.back(), Complete());
            continue;
        }
        EXPECT_EQ(plan.state, PatchPlan::State::PackageOwned);
        EXPECT_EQ(plan.package, QLatin1String(c.expected));
        const std::string refusal = "message: Error: Pictoria in " + Path(QStringLiteral("installed")).toStdString()
                                  + " belongs to the package \"pictoria\", so only the package manager may change it."
                                    " Install the new version's package instead, for example: sudo apt-get install"
                                    " ./pictoria_" PICTORIA_VERSION "_*.deb";
        // The new program is slightly over 6000 bytes, so the range is 6 steps. The refusal comes
        // before the progress closes.
        EXPECT_EQ(view.events, (std::vector<std::string>{kShowProgress, "range: 6", refusal, "close progress"}));
        EXPECT_EQ(Snapshot(root.path()), before);
    }
}

// The first screen says what OK will do, with the installed and the new version, before OK.
TEST_F(PatchTest, TheFirstScreenNamesBothVersionsAndWhatOkWillDo)
{
    using State = PatchPlan::State;
    struct Case {
        const char* name;
        bool settings;
        std::optional<QByteArray> newProgram;  // nothing: no new program file
        QByteArray installed;
        bool running;
        const char* ownerList;  // the package list that names the installed program, if any
        State state;
        // Each expected text takes the folder from the argument "F" passed to PatchIntroduction.
        QString text;           // "F" stands for the installation's folder
    };
    const QByteArray current = ProgramOfVersion(PICTORIA_VERSION);
    const QString sleeper = QStandardPaths::findExecutable(QStringLiteral("sleep"));
    ASSERT_FALSE(sleeper.isEmpty());
    const Case cases[] = {
        {"no installation", false, current, ProgramOfVersion("1.1"), false, nullptr, State::NotFound,
         "Pictoria was not found\non your computer.\nPlease install Pictoria first."},
        {"an older version", true, current, ProgramOfVersion("1.1"), false, nullptr, State::Ready,
         "This will patch\nPictoria 1.1 → " PICTORIA_VERSION "\nin F\nClick OK to patch."},
        {"a program that does not say its version", true, current, PatternBytes(4000), false, nullptr, State::Ready,
         "This will patch\nPictoria → " PICTORIA_VERSION "\nin F\nClick OK to patch."},
        {"this version already", true, current, current, false, nullptr, State::UpToDate,
         "Pictoria " PICTORIA_VERSION " → " PICTORIA_VERSION ": nothing to do\nin F\nis already this version."},
        {"no patch file", true, std::nullopt, ProgramOfVersion("1.1"), false, nullptr, State::PatchFileMissing,
         "Pictoria 1.1 → " PICTORIA_VERSION "\nin F\nPictoria Patch file is missing.\nTry downloading again."},
        {"a package's", true, current, ProgramOfVersion("1.1"), false, "pictoria.list", State::PackageOwned,
         "Pictoria 1.1\nin F\nbelongs to the package pictoria.\nUpdate it with your package manager."},
        {"running", true, current, ReadFile(sleeper), true, nullptr, State::ProgramRunning,
         "This will patch\nPictoria → " PICTORIA_VERSION "\nin F\nClose Pictoria first,\nthen click OK."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Files from the previous case are removed, so a case without settings, a new program or
        // an owner list has none.
        QFile::remove(SettingsFile());
        QFile::remove(NewProgram());
        QDir(Path(QStringLiteral("dpkg"))).removeRecursively();
        QDir(root.path()).mkpath(QStringLiteral("dpkg"));
        if (c.settings)
            WriteSettings(Path(QStringLiteral("installed")));
        if (c.newProgram)
            WriteFile(NewProgram(), *c.newProgram);
        WriteFile(Installed(), c.installed);
        ::chmod(QFile::encodeName(Installed()).constData(), 0755);
        if (c.ownerList)
            WriteFile(Path(QStringLiteral("dpkg/") + QLatin1String(c.ownerList)), Installed().toUtf8() + "\n");
        QProcess running;
        if (c.running) {
            running.start(Installed(), {QStringLiteral("30")});
            ASSERT_TRUE(running.waitForStarted());
        }
        const auto before = Snapshot(root.path());

        const PatchPlan plan = PlanPatch(Places(Path(QStringLiteral("new"))));
        // The process is killed only after planning, so the plan sees the program while it runs.
        running.kill();
        running.waitForFinished();

        EXPECT_EQ(plan.state, c.state);
        EXPECT_EQ(PatchIntroduction(plan, QStringLiteral("F")), c.text);
        // OK is offered only for a ready patch or a running program. Every other state ends at
        // this first screen.
        EXPECT_EQ(PlanCanPatch(plan), c.state == State::Ready || c.state == State::ProgramRunning);
        EXPECT_EQ(Snapshot(root.path()), before) << "looking changed nothing";
    }
}

TEST(ProgramVersion, ReadsTheVersionLineWhereverItLiesInTheProgram)
{
    const QByteArray mark = PICTORIA_VERSION_MARK;
    // The block size is 1,048,576 bytes. The cases place the mark or its version line across a
    // block boundary.
    constexpr int kBlock = 1 << 20;  // the reader's block: a line across two blocks is still read
    struct Case {
        const char* name;
        QByteArray bytes;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"at the start", mark + "1.1\n" + PatternBytes(100), "1.1"},
        {"across two blocks", PatternBytes(kBlock - mark.size() / 2) + mark + "2.0.1\n", "2.0.1"},
        {"its end across two blocks", PatternBytes(kBlock - mark.size() - 2) + mark + "1.2\n" + PatternBytes(9), "1.2"},
        {"after a mark with no line", mark + QByteArray(200, 'x') + mark + "1.0\n", "1.0"},
        {"no mark", PatternBytes(5000), std::nullopt},
        {"a line that never ends", PatternBytes(500) + mark + "1.2", std::nullopt},
        {"an empty version", mark + "\n", std::nullopt},
        {"a version too long to be one", mark + QByteArray(200, '1') + "\n", std::nullopt},
    };
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString file = root.filePath(QStringLiteral("Pictoria"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(file, c.bytes);
        EXPECT_EQ(ProgramVersion(QFile::encodeName(file).toStdString()), c.expected);
    }
    // A file that does not exist gives no version, the same result as a file without the mark.
    EXPECT_EQ(ProgramVersion(root.filePath(QStringLiteral("missing")).toStdString()), std::nullopt);
    // The program the build makes carries the line.
    EXPECT_EQ(ProgramVersion(std::string(PICTORIA_PROGRAM_DIR) + "/Pictoria"), std::optional<std::string>(PICTORIA_VERSION));
}

TEST(MachineSettingsFile, LiesUnderTheFirstConfigurationFolder)
{
    struct Case {
        const char* dirs;  // null: not set
        const char* expected;
    };
    const Case cases[] = {
        {"/opt/first:/opt/second", "/opt/first/Torva/Pictoria.ini"},
        {"/opt/only", "/opt/only/Torva/Pictoria.ini"},
        {"", "/etc/xdg/Torva/Pictoria.ini"},
        {nullptr, "/etc/xdg/Torva/Pictoria.ini"},
    };
    // The variable is saved, together with whether it was set at all, so the loop's changes can be
    // undone exactly for later tests.
    const QByteArray saved = qgetenv("XDG_CONFIG_DIRS");
    const bool wasSet = qEnvironmentVariableIsSet("XDG_CONFIG_DIRS");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dirs ? c.dirs : "(unset)");
        if (c.dirs)
            qputenv("XDG_CONFIG_DIRS", c.dirs);
        else
            qunsetenv("XDG_CONFIG_DIRS");
        EXPECT_EQ(MachineSettingsFile(), QString::fromLatin1(c.expected));
    }
    if (wasSet)
        qputenv("XDG_CONFIG_DIRS", saved);
    else
        qunsetenv("XDG_CONFIG_DIRS");
}

}  // namespace

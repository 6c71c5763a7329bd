/*
 * Runs the install registration script as a child bash process against a temporary config tree,
 * then reads the settings file back through FindInstallation. SetUp makes the folders and Register
 * runs the script once. The cases compare the settings bytes after one run and after two, and
 * check that other keys in the file survive. A settings file that already names another folder
 * holding a program file must come out byte for byte unchanged.
 */
#include "BuildPaths.h"
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include "Patcher.h"
#include "TestSupport.h"

namespace {

// The set-up records the build's program folder for the patcher; the patcher must read back
// exactly that folder, whatever the settings file held before.
class RegisterInstallTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The assertion ends SetUp before any path is built from a temporary folder that could not
        // be made.
        ASSERT_TRUE(root.isValid());
        // A name that needs quoting in the settings file.
        program = root.filePath(QStringLiteral("my build, \"new\"/program"));
        // Used only by LeavesAnotherExistingInstallationAlone, as a second program folder that the
        // settings may already name.
        other = root.filePath(QStringLiteral("other"));
        QDir().mkpath(program);
        QDir().mkpath(other);
        // WriteFile opens the settings file directly and ends the program if it cannot, so the
        // folder must exist before any case writes its starting contents.
        QDir().mkpath(root.filePath(QStringLiteral("config/Torva")));
    }

    QString SettingsFile() const { return root.filePath(QStringLiteral("config/Torva/Pictoria.ini")); }

    void Register()
    {
        QProcess script;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Only the child's environment gets this list; the temporary config folder comes first in
        // the colon-separated entries.
        environment.insert(QStringLiteral("XDG_CONFIG_DIRS"),
                           root.filePath(QStringLiteral("config")) + QStringLiteral(":/nowhere"));
        script.setProcessEnvironment(environment);
        script.start(QStringLiteral("bash"),
                     {QString::fromUtf8(PICTORIA_SOURCE_DIR) + "/scripts/register-install.sh", program});
        // A fatal assertion here returns only from Register, not from the calling test. A run over
        // 20 s or a nonzero exit fails the test and prints the script's error output.
        ASSERT_TRUE(script.waitForFinished(20000));
        ASSERT_EQ(script.exitCode(), 0) << script.readAllStandardError().toStdString();
    }

    QTemporaryDir root;
    QString program;
    QString other;
};

TEST_F(RegisterInstallTest, RecordsTheProgramFolderWhereThePatcherLooks)
{
    struct Case {
        const char* name;
        QByteArray before;  // empty: no settings file yet
    };
    const Case cases[] = {
        {"no settings yet", {}},
        {"other values kept", "[General]\nOTHER=1\n\n[Art]\nSourcePath=/pictures\n"},
        {"only other sections", "[Art]\nSourcePath=/pictures\n"},
        {"stale installation replaced", "[General]\nPICTORIA_PATH=/no/such/folder\nOTHER=1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removing the file first keeps one case's output from becoming the next case's input.
        QFile::remove(SettingsFile());
        if (!c.before.isEmpty())
            WriteFile(SettingsFile(), c.before);

        Register();
        // The bytes after the first run are compared with those after the second, so a rerun must
        // not rewrite anything.
        const QByteArray once = ReadFile(SettingsFile());
        Register();

        EXPECT_EQ(FindInstallation(SettingsFile()), program);
        EXPECT_EQ(ReadFile(SettingsFile()), once) << "a second run changed the settings";
        const QSettings settings(SettingsFile(), QSettings::IniFormat);
        // In INI format, keys under [General] read back without a section prefix, so "OTHER" finds
        // the General entry.
        if (c.before.contains("OTHER")) {
            EXPECT_EQ(settings.value("OTHER").toString(), QStringLiteral("1"));
        }
        if (c.before.contains("Art")) {
            EXPECT_EQ(settings.value("Art/SourcePath").toString(), QStringLiteral("/pictures"));
        }
    }
}

TEST_F(RegisterInstallTest, LeavesAnotherExistingInstallationAlone)
{
    // The settings point at `other`, which is given a file named Pictoria. Unlike the stale path
    // in the first test, it counts here as an existing installation and must win.
    WriteFile(other + "/Pictoria", "installed program");
    const QByteArray before = "[General]\nPICTORIA_PATH=" + other.toUtf8() + "\n";
    WriteFile(SettingsFile(), before);

    Register();

    EXPECT_EQ(ReadFile(SettingsFile()), before);
    EXPECT_EQ(FindInstallation(SettingsFile()), other);
}

}  // namespace

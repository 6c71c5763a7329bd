#include "Patcher.h"

#include <algorithm>
#include <climits>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include "PatchView.h"
#include "ReplaceFile.h"
#include "RunningProgram.h"

namespace {

const QString kErrorTitle = QStringLiteral("Error:");
const QString kNotFound = QStringLiteral("Pictoria was not found on your computer. Please install Pictoria first.");
const QString kPatchFileMissing = QStringLiteral("Pictoria Patch file is missing. Try downloading again.");
const QString kCannotCopy = QStringLiteral("Can not open files for copy. Close all programs and try again.");
const QString kProgramRunning = QStringLiteral("Can not open files for copy. Close Pictoria and try again.");
const QString kUpToDateTitle = QStringLiteral("Up to date");
const QString kUpToDate = QStringLiteral("Pictoria in %1 is already version " PICTORIA_VERSION ". Nothing was changed.");
const QString kCompleteTitle = QStringLiteral("Complete");
const QString kComplete = QStringLiteral("Pictoria has been patched. You can run it from the Start menu.");

constexpr std::uint64_t kBytesPerStep = 1000;

// Where the install rules put the programs and the data, relative to the prefix.
#if !defined(PICTORIA_INSTALL_BINDIR) || !defined(PICTORIA_INSTALL_DATADIR) || !defined(PICTORIA_PACKAGE_PREFIX) \
    || !defined(PICTORIA_DEFAULT_PREFIX)
#error "the install rules define PICTORIA_INSTALL_BINDIR, PICTORIA_INSTALL_DATADIR and the prefixes"
#endif
const QString kBinFolder = QStringLiteral(PICTORIA_INSTALL_BINDIR);
const QString kDataFolder = QStringLiteral(PICTORIA_INSTALL_DATADIR);

QString ProgramFile(const QString& folder) { return QDir(folder).filePath(QLatin1String(kProgramFileName)); }

}  // namespace

QStringList StandardProgramFolders()
{
    QStringList folders{QCoreApplication::applicationDirPath()};
    for (const QString& prefix : {QDir::homePath() + QStringLiteral("/.local"), QStringLiteral(PICTORIA_DEFAULT_PREFIX),
                                  QStringLiteral("/usr/local"), QStringLiteral(PICTORIA_PACKAGE_PREFIX)})
        folders.append(QDir::cleanPath(prefix + QLatin1Char('/') + kBinFolder));
    folders.removeDuplicates();
    return folders;
}

bool IsInstalledProgramFolder(const QString& folder)
{
    const QString bin = QDir::cleanPath(folder);
    if (!bin.endsWith(QLatin1Char('/') + kBinFolder))
        return false;
    const QString prefix = bin.chopped(kBinFolder.size() + 1);
    return QFileInfo(ProgramFile(bin)).isFile() && QFileInfo(prefix + QLatin1Char('/') + kDataFolder).isDir();
}

QString MachineSettingsFile()
{
    const QString dirs = qEnvironmentVariable("XDG_CONFIG_DIRS");
    QString first = dirs.section(QLatin1Char(':'), 0, 0);
    if (first.isEmpty())
        first = QStringLiteral("/etc/xdg");
    return first + QStringLiteral("/Torva/Pictoria.ini");
}

QString UserSettingsFile()
{
    // Read exactly as Pictoria writes it.
    QString home = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (home.isEmpty())
        home = QDir::homePath() + QStringLiteral("/.config");
    return home + QStringLiteral("/Torva/Pictoria.ini");
}

std::optional<QString> FindInstallation(const QString& settingsFile)
{
    if (!QFileInfo(settingsFile).isFile())
        return std::nullopt;
    const QSettings settings(settingsFile, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError)
        return std::nullopt;
    const QVariant value = settings.value(QStringLiteral("PICTORIA_PATH"));
    if (value.typeId() != QMetaType::QString || value.toString().isEmpty())
        return std::nullopt;
    return value.toString();
}

std::optional<QString> FindInstallation(const PatchPlaces& places)
{
    if (const std::optional<QString> own = FindInstallation(places.userSettingsFile))
        if (QFileInfo(ProgramFile(*own)).isFile())
            return own;
    if (const std::optional<QString> machine = FindInstallation(places.settingsFile))
        return machine;
    for (const QString& folder : places.programFolders)
        if (IsInstalledProgramFolder(folder))
            return QDir::cleanPath(folder);
    return std::nullopt;
}

QString PatchIntroduction(const std::optional<QString>& installation)
{
    const QString where = installation ? QStringLiteral("in %1\n").arg(*installation) : QString();
    return QStringLiteral("This will patch\nPictoria\n%1to Version " PICTORIA_VERSION ".\nClick OK to patch.").arg(where);
}

Patcher::Patcher(PatchView& view, PatchPlaces places)
    : m_view(view)
    , m_places(std::move(places))
{
}

void Patcher::Patch()
{
    const std::optional<QString> installation = FindInstallation(m_places);
    if (!installation) {
        m_view.ShowMessage(kErrorTitle, kNotFound);
        return;
    }
    const QString target = ProgramFile(*installation);
    const QString source = ProgramFile(m_places.sourceFolder);

    m_view.ShowProgress(QStringLiteral("Patching %1 ...").arg(QLatin1String(kProgramFileName)));

    QFile probe(source);
    if (!probe.open(QIODevice::ReadOnly)) {
        m_view.CloseProgress();
        m_view.ShowMessage(kErrorTitle, kPatchFileMissing);
        return;
    }
    const std::uint64_t length = static_cast<std::uint64_t>(probe.size());
    probe.close();

    m_view.SetProgressRange(static_cast<int>(std::min<std::uint64_t>(length / kBytesPerStep, INT_MAX)));

    const std::string sourceFile = QFile::encodeName(source).toStdString();
    const std::string targetFile = QFile::encodeName(target).toStdString();
    // The same bytes are the same version: nothing to do, and nothing to close first.
    if (SameContents(sourceFile, targetFile)) {
        m_view.CloseProgress();
        m_view.ShowMessage(kUpToDateTitle, kUpToDate.arg(*installation));
        return;
    }

    // Replacing the file under a running program would leave that program running an
    // unlinked file while the installation changes under it: the program is in use.
    if (ProgramIsRunning(targetFile)) {
        m_view.ShowMessage(kErrorTitle, kProgramRunning);
        m_view.CloseProgress();
        return;
    }

    std::uint64_t steps = 0;
    const bool copied = CopyOver(sourceFile, targetFile, [&](std::uint64_t bytes) {
        for (; steps < bytes / kBytesPerStep; ++steps)
            m_view.StepProgress();
    });
    if (!copied) {
        m_view.ShowMessage(kErrorTitle, kCannotCopy);
        m_view.CloseProgress();
        return;
    }

    m_view.CloseProgress();
    m_view.ShowMessage(kCompleteTitle, kComplete);
}

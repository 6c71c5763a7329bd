/*
 * Finds the installed program, decides whether it can be patched, and performs the patch.
 * Installation lookup tries the user's settings, then the machine's settings, then a list of
 * program folders. PlanPatch checks everything once for the main dialog's text. Patcher::Patch
 * repeats the same checks when OK is pressed: patch file present, contents differ, not owned by a
 * package, not running. It then copies the file over, showing each step through a PatchView.
 */
#include "Patcher.h"

#include <algorithm>
#include <climits>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include "PackageOwner.h"
#include "PatchView.h"
#include "ProgramVersion.h"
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
const QString kComplete =
    QStringLiteral("Pictoria has been patched. Start it from your desktop's menu (Graphics), or run %1.");
const QString kPackageOwned = QStringLiteral(
    "Pictoria in %1 belongs to the package \"%2\", so only the package manager may change it. Install the new "
    "version's package instead, for example: sudo apt-get install ./pictoria_" PICTORIA_VERSION "_*.deb");

// One progress step per 1000 bytes; the range and the step count both divide by this, so the two
// agree.
constexpr std::uint64_t kBytesPerStep = 1000;

// Where the install rules put the programs and the data, relative to the prefix.
#if !defined(PICTORIA_INSTALL_BINDIR) || !defined(PICTORIA_INSTALL_DATADIR) || !defined(PICTORIA_PACKAGE_PREFIX) \
    || !defined(PICTORIA_DEFAULT_PREFIX)
#error "the install rules define PICTORIA_INSTALL_BINDIR, PICTORIA_INSTALL_DATADIR and the prefixes"
#endif
const QString kBinFolder = QStringLiteral(PICTORIA_INSTALL_BINDIR);
const QString kDataFolder = QStringLiteral(PICTORIA_INSTALL_DATADIR);

// The program file's path inside folder.
QString ProgramFile(const QString& folder) { return QDir(folder).filePath(QLatin1String(kProgramFileName)); }

}  // namespace

QStringList StandardProgramFolders()
{
    // The application's own folder comes first. removeDuplicates keeps the first of any repeated
    // entry, so this order is the search order.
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
    // cleanPath has already removed any trailing slash, so a folder written with or without one is
    // tested the same way.
    if (!bin.endsWith(QLatin1Char('/') + kBinFolder))
        return false;
    const QString prefix = bin.chopped(kBinFolder.size() + 1);
    // A folder counts only if it holds the program file and its prefix holds the data folder.
    return QFileInfo(ProgramFile(bin)).isFile() && QFileInfo(prefix + QLatin1Char('/') + kDataFolder).isDir();
}

QString MachineSettingsFile()
{
    const QString dirs = qEnvironmentVariable("XDG_CONFIG_DIRS");
    // Only the first entry of the colon-separated list is used, and /etc/xdg is the default when
    // the variable is unset or starts empty.
    QString first = dirs.section(QLatin1Char(':'), 0, 0);
    if (first.isEmpty())
        first = QStringLiteral("/etc/xdg");
    return first + QStringLiteral("/Torva/Pictoria.ini");
}

QString UserSettingsFile()
{
    // Read exactly as Pictoria writes it.
    QString home = qEnvironmentVariable("XDG_CONFIG_HOME");
    // When XDG_CONFIG_HOME is unset or empty, the fallback is ~/.config.
    if (home.isEmpty())
        home = QDir::homePath() + QStringLiteral("/.config");
    return home + QStringLiteral("/Torva/Pictoria.ini");
}

std::optional<QString> FindInstallation(const QString& settingsFile)
{
    // A missing file, a parse error, an absent key, a value that is not a plain string and an
    // empty string all give nothing.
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
    // The user's own setting counts only if the program file is really there; otherwise the search
    // falls through to the machine setting.
    if (const std::optional<QString> own = FindInstallation(places.userSettingsFile))
        if (QFileInfo(ProgramFile(*own)).isFile())
            return own;
    // The machine's setting is returned without checking for the program file.
    if (const std::optional<QString> machine = FindInstallation(places.settingsFile))
        return machine;
    // Folders are tried in the order given; the first one that looks installed is returned with
    // its path cleaned.
    for (const QString& folder : places.programFolders)
        if (IsInstalledProgramFolder(folder))
            return QDir::cleanPath(folder);
    return std::nullopt;
}

namespace {

// Converts to the local file-name encoding for the std::string file APIs.
std::string LocalFile(const QString& path) { return QFile::encodeName(path).toStdString(); }

std::optional<QString> OwningPackage(const QString& target, const QString& lists)
{
    // A target that does not exist cannot be in any list, so the lists are not read.
    if (!QFileInfo::exists(target))
        return std::nullopt;
    if (const std::optional<std::string> package = PackageOwning(LocalFile(target), LocalFile(lists)))
        return QString::fromStdString(*package);
    return std::nullopt;
}

}  // namespace

// The checks run in a fixed order and the first match decides the state. A missing patch file
// comes before up-to-date, which comes before package ownership, which comes before a running
// program. installedVersion stays empty when ProgramVersion gives nothing. Without an installation
// the plan returns with only the default state.
PatchPlan PlanPatch(const PatchPlaces& places)
{
    PatchPlan plan;
    plan.installation = FindInstallation(places);
    if (!plan.installation)
        return plan;
    const QString target = ProgramFile(*plan.installation);
    const QString source = ProgramFile(places.sourceFolder);
    if (const std::optional<std::string> version = ProgramVersion(LocalFile(target)))
        plan.installedVersion = QString::fromStdString(*version);
    if (!QFileInfo(source).isFile())
        plan.state = PatchPlan::State::PatchFileMissing;
    else if (SameContents(LocalFile(source), LocalFile(target)))
        plan.state = PatchPlan::State::UpToDate;
    else if (const std::optional<QString> package = OwningPackage(target, places.packageLists)) {
        plan.state = PatchPlan::State::PackageOwned;
        plan.package = *package;
    } else if (ProgramIsRunning(LocalFile(target)))
        plan.state = PatchPlan::State::ProgramRunning;
    else
        plan.state = PatchPlan::State::Ready;
    return plan;
}

bool PlanCanPatch(const PatchPlan& plan)
{
    // ProgramRunning still allows OK, because Patch checks again at the click and the user may
    // close the program first.
    return plan.state == PatchPlan::State::Ready || plan.state == PatchPlan::State::ProgramRunning;
}

QString PatchIntroduction(const PatchPlan& plan, const QString& shownFolder)
{
    using State = PatchPlan::State;
    // The installed version where the program says it ("Pictoria 1.1 → 1.2"), else just the name.
    const QString installed = plan.installedVersion.isEmpty() ? QStringLiteral("Pictoria")
                                                              : QStringLiteral("Pictoria ") + plan.installedVersion;
    // For example, an installed version of "1.1" gives "Pictoria 1.1 → " followed by the version
    // this patcher was built as.
    const QString versions = installed + QStringLiteral(" → " PICTORIA_VERSION);
    const QString where = QStringLiteral("in %1").arg(shownFolder);
    switch (plan.state) {
    case State::NotFound:
        return QStringLiteral("Pictoria was not found\non your computer.\nPlease install Pictoria first.");
    case State::PatchFileMissing:
        return QStringLiteral("%1\n%2\nPictoria Patch file is missing.\nTry downloading again.").arg(versions, where);
    case State::UpToDate:
        return QStringLiteral("%1: nothing to do\n%2\nis already this version.").arg(versions, where);
    case State::PackageOwned:
        return QStringLiteral("%1\n%2\nbelongs to the package %3.\nUpdate it with your package manager.")
            .arg(installed, where, plan.package);
    case State::ProgramRunning:
        return QStringLiteral("This will patch\n%1\n%2\nClose Pictoria first,\nthen click OK.").arg(versions, where);
    case State::Ready:
        break;
    }
    return QStringLiteral("This will patch\n%1\n%2\nClick OK to patch.").arg(versions, where);
}

// Only a reference to view is kept, so the view must outlive the Patcher.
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

    // Every return after this line closes the progress dialog.
    m_view.ShowProgress(QStringLiteral("Patching %1 ...").arg(QLatin1String(kProgramFileName)));

    QFile probe(source);
    // Opening the file both proves the patch file is readable and gives its size for the progress
    // range.
    if (!probe.open(QIODevice::ReadOnly)) {
        m_view.CloseProgress();
        m_view.ShowMessage(kErrorTitle, kPatchFileMissing);
        return;
    }
    const std::uint64_t length = static_cast<std::uint64_t>(probe.size());
    probe.close();

    // For example, 2,500,000 bytes gives a range of 2500. A file under 1000 bytes gives 0, which
    // CProgressDlg raises to 1.
    m_view.SetProgressRange(static_cast<int>(std::min<std::uint64_t>(length / kBytesPerStep, INT_MAX)));

    const std::string sourceFile = LocalFile(source);
    const std::string targetFile = LocalFile(target);
    // The same bytes are the same version: nothing to do, and nothing to close first.
    if (SameContents(sourceFile, targetFile)) {
        m_view.CloseProgress();
        m_view.ShowMessage(kUpToDateTitle, kUpToDate.arg(*installation));
        return;
    }

    // A package manager keeps its own record of the files it installed; a file changed behind its
    // back fails its checks and is replaced by its next update.
    if (const std::optional<QString> package = OwningPackage(target, m_places.packageLists)) {
        m_view.ShowMessage(kErrorTitle, kPackageOwned.arg(*installation, *package));
        m_view.CloseProgress();
        return;
    }

    // Replacing the file under a running program would leave that program running an
    // unlinked file while the installation changes under it: the program is in use.
    if (ProgramIsRunning(targetFile)) {
        m_view.ShowMessage(kErrorTitle, kProgramRunning);
        m_view.CloseProgress();
        return;
    }

    // The callback tops the step count up to bytes / 1000 on each call. For example, 4,500 bytes
    // reported after 2 steps adds 2 more steps.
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
    // The message names the full path of the replaced program file.
    m_view.ShowMessage(kCompleteTitle, kComplete.arg(target));
}

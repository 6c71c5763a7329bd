#include "Patcher.h"

#include <algorithm>
#include <climits>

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
const QString kCompleteTitle = QStringLiteral("Complete");
const QString kComplete = QStringLiteral("Pictoria has been patched. You can run it from the Start menu.");

constexpr std::uint64_t kBytesPerStep = 1000;

}  // namespace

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
        if (QFileInfo(*own + QLatin1Char('/') + QLatin1String(kProgramFileName)).isFile())
            return own;
    return FindInstallation(places.settingsFile);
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
    const QString target = *installation + QLatin1Char('/') + QLatin1String(kProgramFileName);
    const QString source = QDir(m_places.sourceFolder).filePath(QLatin1String(kProgramFileName));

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

    // Replacing the file under a running program would leave that program running an
    // unlinked file while the installation changes under it: the program is in use.
    const std::string targetFile = QFile::encodeName(target).toStdString();
    if (ProgramIsRunning(targetFile)) {
        m_view.ShowMessage(kErrorTitle, kCannotCopy);
        m_view.CloseProgress();
        return;
    }

    std::uint64_t steps = 0;
    const bool copied = CopyOver(QFile::encodeName(source).toStdString(), targetFile, [&](std::uint64_t bytes) {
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

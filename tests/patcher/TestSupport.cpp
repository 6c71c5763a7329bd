/*
 * Helpers shared by the patcher tests: a QApplication created on first need, a PatchView that
 * records its calls as text lines, byte patterns that repeat for the same seed, whole-file reading
 * and writing, and listings of a folder tree for before-and-after comparison.
 */
#include "TestSupport.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

void EnsureApplication()
{
    // Only one QApplication may exist, so a second call reuses it.
    if (QApplication::instance())
        return;
    // These are static because QApplication keeps references to argc and argv for its whole life,
    // and the object made below is never deleted.
    static int argc = 1;
    static char name[] = "patcher_tests";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

void RecordingView::ShowProgress(const QString& message) { events.push_back("progress: " + message.toStdString()); }

void RecordingView::SetProgressRange(int maximum) { events.push_back("range: " + std::to_string(maximum)); }

// Steps are only counted, so `events` holds no line per step.
void RecordingView::StepProgress() { ++steps; }

void RecordingView::CloseProgress() { events.push_back("close progress"); }

void RecordingView::ShowMessage(const QString& title, const QString& text)
{
    events.push_back("message: " + title.toStdString() + " " + text.toStdString());
}

QByteArray PatternBytes(int size, int seed)
{
    QByteArray bytes(size, '\0');
    unsigned value = static_cast<unsigned>(seed);
    for (int i = 0; i < size; ++i) {
        // A linear congruential step. Only bits 16 and up go into each byte, because the low bits
        // of such a sequence repeat with a short period. The same size and seed always give the
        // same bytes.
        value = value * 1103515245u + 12345u;
        bytes[i] = static_cast<char>(value >> 16);
    }
    return bytes;
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A failed open or short write ends the whole test program through qFatal instead of failing
    // one test.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    // A missing or unreadable file reads as the text "<missing>", so a comparison prints it
    // instead of matching an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

std::map<std::string, std::string> Snapshot(const QString& root)
{
    std::map<std::string, std::string> entries;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        // A folder's own change time moves with any file made and removed in it; its entries
        // are what count.
        std::string record = "folder";
        if (!info.isDir()) {
            // The record holds the modification time to the millisecond, the permission bits, the
            // size and a hash of the contents, so any change to a file alters its record.
            record = info.lastModified().toString(Qt::ISODateWithMs).toStdString() + " mode "
                + std::to_string(static_cast<int>(info.permissions())) + " " + std::to_string(info.size())
                + " bytes, hash " + std::to_string(qHash(ReadFile(path)));
        }
        // Keys are paths relative to `root`, and the map keeps them sorted, so two snapshots of
        // one tree compare entry by entry.
        entries[QDir(root).relativeFilePath(path).toStdString()] = record;
    }
    return entries;
}

QStringList Entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

#pragma once

#include <map>
#include <string>
#include <vector>

#include <QByteArray>
#include <QString>

#include "PatchView.h"

// Makes sure a QApplication exists for the tests that show widgets; it lives to the end.
void EnsureApplication();

// Every call `Patch` makes, in order, as readable lines.
class RecordingView : public PatchView {
public:
    void ShowProgress(const QString& message) override;
    void SetProgressRange(int maximum) override;
    void StepProgress() override;
    void CloseProgress() override;
    void ShowMessage(const QString& title, const QString& text) override;

    std::vector<std::string> events;
    int steps = 0;
};

QByteArray PatternBytes(int size, int seed = 7);
void WriteFile(const QString& path, const QByteArray& bytes);
QByteArray ReadFile(const QString& path);

// Every file and folder under `root` with each file's contents and change time, to prove
// nothing moved.
std::map<std::string, std::string> Snapshot(const QString& root);
// The names in one folder, hidden ones included.
QStringList Entries(const QString& folder);

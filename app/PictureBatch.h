#pragma once

// Past moc, whose parser stops at the standard library's C++20 headers; it needs none of it.
#ifndef Q_MOC_RUN
#include "batch/PaintingBatch.h"
#endif

#include <QDialog>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class QLabel;
class QProgressBar;
class QTimer;
class QWidget;

// Several pictures given at once (on the command line, or dropped together): one painting
// each, in the style and frame the wizard holds, titled after the file names and saved where
// paintings go, made by the command line's batch. A progress window with Cancel, then a summary
// of what was saved where and what was refused and why.

namespace app {

class PageHost;

void MakePaintingBatch(const std::vector<std::string>& pictures, PageHost& host);

// What a batch came to.
struct BatchSummary {
    std::string folder;
    bool inGame = false;
    std::vector<batch::BatchPicture> saved;  // output as saved
    std::vector<batch::BatchRefusal> refused;
    std::size_t notMade = 0;  // left when the user cancelled
};

std::string BatchSummaryHeading(const BatchSummary& summary);
std::string BatchSummaryDetails(const BatchSummary& summary);

// Runs the workers while it shows: the bar moves as paintings are saved; Cancel lets the
// paintings being made finish and starts no more. It closes itself when the workers are done.
class CBatchProgressDlg : public QDialog {
    Q_OBJECT

public:
    CBatchProgressDlg(const batch::BatchJob& job, BatchSummary& summary, QWidget* parent = nullptr);
    ~CBatchProgressDlg() override;

    bool Cancelled() const { return m_cancelled; }
    // Nothing left to wait for: every result is in the summary.
    bool Finished() const { return m_finished; }
    QString Message() const;

protected:
    void reject() override;

private:
    void Collect();
    void Take(const batch::BatchResult& result);
    void Finish();

    const batch::BatchJob& m_job;
    BatchSummary& m_summary;
    std::unique_ptr<batch::BatchProcesses> m_workers;
    std::size_t m_done = 0;
    bool m_cancelled = false;
    bool m_finished = false;
    QLabel* m_message;
    QProgressBar* m_bar;
    QWidget* m_cancel;
    QTimer* m_poll;
};

// What was saved where and what was refused; OK closes it.
class CBatchSummaryDlg : public QDialog {
    Q_OBJECT

public:
    CBatchSummaryDlg(const BatchSummary& summary, QWidget* parent = nullptr);
};

}  // namespace app

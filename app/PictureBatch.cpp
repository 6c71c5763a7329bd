/*
 * Makes a painting of each of several pictures and reports the outcome. MakePaintingBatch fills a
 * batch::BatchJob from the wizard and the save folder of the chosen game, and takes
 * batch::PlanBatch's refusals into one BatchSummary. It then shows the progress dialog and the
 * summary dialog in turn, and both share that summary. The progress dialog starts the worker
 * processes in its constructor and polls them on a timer; each result passes through Take into the
 * summary. Finish gathers what is still running, puts the saved pictures back in the order they
 * were given, and counts the pictures left over.
 */
#include "app/PictureBatch.h"

#include "app/CBitmapButton.h"
#include "app/DialogLook.h"
#include "app/UserFolders.h"
#include "app/pages/PageHost.h"
#include "app/pages/WizardSession.h"
#include "foundation/RunLog.h"
#include "game/GameChoice.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <thread>

namespace app {

namespace {

namespace fs = std::filesystem;

// How often, in milliseconds, the progress window asks the workers for finished results.
constexpr int kPollMilliseconds = 25;

// Count(1, "painting", "paintings") gives "1 painting" and Count(3, ...) gives "3 paintings"; zero
// takes the plural form.
std::string Count(std::size_t n, const char* one, const char* many)
{
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// One worker per core, but never more workers than pictures: with 8 cores and 3 pictures there are
// 3 workers. hardware_concurrency may report 0, hence the floor of 1.
int Workers(std::size_t pictures)
{
    const auto cores = std::max<std::size_t>(1, std::thread::hardware_concurrency());
    return static_cast<int>(std::min(cores, pictures));
}

}  // namespace

std::string BatchSummaryHeading(const BatchSummary& summary)
{
    std::string text = summary.saved.empty() ? std::string("No painting was saved.")
                                             : Count(summary.saved.size(), "painting", "paintings") + " saved in "
                                                   + summary.folder + ".";
    // The advice to copy the paintings is added only when something was saved and the game was not
    // found.
    if (!summary.saved.empty() && !summary.inGame)
        text += " The Nimos was not found on this computer, so the game does not load them from there: copy them "
                "into the game's GameData/UserObjects folder.";
    // notMade is counted only after a Cancel, so this sentence appears only then.
    if (summary.notMade)
        text += " Cancelled: " + Count(summary.notMade, "picture was", "pictures were") + " not made.";
    return text;
}

std::string BatchSummaryDetails(const BatchSummary& summary)
{
    std::string text;
    for (const batch::BatchPicture& picture : summary.saved) {
        text += fs::path(picture.name).filename().string() + "  \u2192  " + fs::path(picture.output).filename().string();
        if (!picture.note.empty())
            text += "  (" + picture.note + ")";
        text += "\n";
    }
    if (!summary.refused.empty())
        text += (text.empty() ? "" : "\n") + Count(summary.refused.size(), "picture", "pictures") + " refused:\n";
    for (const batch::BatchRefusal& refusal : summary.refused)
        text += fs::path(refusal.name).filename().string() + ": " + refusal.why + "\n";
    return text;
}

// --- Progress ------------------------------------------------------------------------------

CBatchProgressDlg::CBatchProgressDlg(const batch::BatchJob& job, BatchSummary& summary, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint)
    , m_job(job)
    , m_summary(summary)
{
    setObjectName("BatchProgress");
    ApplyDialogLook(*this, "Comic Sans MS", 8);
    setWindowTitle("Making paintings");

    m_message = new QLabel(this);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    m_message->setGeometry(DialogUnits(*this, 7, 7, 213, 20));

    m_bar = new QProgressBar(this);
    m_bar->setGeometry(DialogUnits(*this, 7, 31, 213, 12));
    m_bar->setTextVisible(false);
    // The range is at least 1, so the bar has a span even when the job holds no pictures.
    m_bar->setRange(0, static_cast<int>(std::max<std::size_t>(job.pictures.size(), 1)));
    m_bar->setValue(0);

    m_cancel = AddCancelButton(*this, {88, 50, 50, 14});
    FitDialog(*this, 227, 70);

    m_poll = new QTimer(this);
    m_poll->setInterval(kPollMilliseconds);
    connect(m_poll, &QTimer::timeout, this, &CBatchProgressDlg::Collect);
    m_message->setText(QString("Making %1 paintings...").arg(job.pictures.size()));

    // The workers start at once; what they make is collected while the window shows, or when
    // it goes.
    m_workers = std::make_unique<batch::BatchProcesses>(m_job, Workers(m_job.pictures.size()));
    // When the processes do not start, this is recorded as a refusal with no picture name. The
    // dialog is marked finished so MakePaintingBatch does not run it, and the poll timer never
    // starts.
    if (!m_workers->Started()) {
        m_summary.refused.push_back({"", "Pictoria could not start the processes that make the paintings"});
        m_workers.reset();
        m_finished = true;
        return;
    }
    m_poll->start();
}

// Workers that still exist here, for instance because the dialog was never run, are finished so
// that their results reach the summary before it is shown.
CBatchProgressDlg::~CBatchProgressDlg()
{
    if (m_workers)
        Finish();
}

QString CBatchProgressDlg::Message() const { return m_message->text(); }

void CBatchProgressDlg::Take(const batch::BatchResult& result)
{
    // result.index picks the picture in job order. The saved copy is the job's picture with the
    // output path the result carries.
    const batch::BatchPicture& picture = m_job.pictures[result.index];
    if (result.saved) {
        batch::BatchPicture saved = picture;
        saved.output = *result.saved;
        m_summary.saved.push_back(std::move(saved));
        foundation::WriteLogValue("Saved painting:", result.saved->c_str());
    } else {
        m_summary.refused.push_back({picture.name, result.saved.Reason()});
    }
    // m_done counts saved and refused results alike. After Cancel the message is no longer
    // replaced, so the cancelling text stays on screen.
    m_bar->setValue(static_cast<int>(++m_done));
    if (!m_cancelled)
        m_message->setText(QString("Saved %1 of %2 paintings.").arg(m_done).arg(m_job.pictures.size()));
}

void CBatchProgressDlg::Collect()
{
    // Once the workers' Collect returns false, Finish gathers the rest and closes the window.
    if (!m_workers->Collect(0, [this](const batch::BatchResult& result) { Take(result); }))
        Finish();
}

void CBatchProgressDlg::Finish()
{
    m_poll->stop();
    // Without workers, because they never started or are already finished, no index is left over.
    const std::vector<std::size_t> left =
        m_workers ? m_workers->Finish([this](const batch::BatchResult& result) { Take(result); })
                  : std::vector<std::size_t>{};
    m_workers.reset();
    // Listed in the order the pictures were given, not the order they were finished in.
    std::vector<batch::BatchPicture> saved;
    // Each saved entry is matched to its picture by path and placed at that picture's position in
    // job order.
    for (const batch::BatchPicture& picture : m_job.pictures)
        for (const batch::BatchPicture& done : m_summary.saved)
            if (done.path == picture.path)
                saved.push_back(done);
    m_summary.saved = std::move(saved);
    // Indices the workers did not finish count as not made after a Cancel; otherwise each one
    // becomes a refusal.
    for (std::size_t index : left) {
        if (m_cancelled)
            ++m_summary.notMade;
        else
            m_summary.refused.push_back({m_job.pictures[index].name, "its worker process ended early"});
    }
    m_finished = true;
    // Finish also runs from the destructor and for a dialog that was never shown; in those cases
    // accept is skipped.
    if (isVisible())
        accept();
}

// Escape comes here as well as the Cancel button.
void CBatchProgressDlg::reject()
{
    // Closing is cancelling: what is being made is finished, then the window closes itself.
    if (m_cancelled || m_finished || !m_workers)
        return;
    // Stop asks the workers to start no more pictures. The timer keeps collecting until Collect
    // returns false and Finish accepts, so the window closes itself.
    m_cancelled = true;
    m_workers->Stop();
    m_cancel->setEnabled(false);
    m_message->setText("Cancelled: finishing the paintings being made...");
}

// --- Summary ---------------------------------------------------------------------------------

CBatchSummaryDlg::CBatchSummaryDlg(const BatchSummary& summary, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName("BatchSummary");
    ApplyDialogLook(*this, "Comic Sans MS", 8);
    setWindowTitle("Paintings made");

    auto* heading = new QLabel(QString::fromStdString(BatchSummaryHeading(summary)), this);
    heading->setObjectName("heading");
    heading->setWordWrap(true);
    heading->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    heading->setTextInteractionFlags(Qt::TextSelectableByMouse);
    heading->setGeometry(DialogUnits(*this, 7, 7, 273, 32));

    auto* details = new QPlainTextEdit(QString::fromStdString(BatchSummaryDetails(summary)), this);
    details->setObjectName("details");
    details->setReadOnly(true);
    details->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    QPalette palette = details->palette();
    palette.setColor(QPalette::Base, QColor(0, 53, 96));
    palette.setColor(QPalette::Text, Qt::white);
    details->setPalette(palette);
    details->setGeometry(DialogUnits(*this, 7, 42, 273, 110));

    QWidget* ok = AddOkButton(*this, {118, 158, 50, 14});
    FitDialog(*this, 287, 178);
    ok->setFocus();
}

// --- The batch ---------------------------------------------------------------------------------

void MakePaintingBatch(const std::vector<std::string>& pictures, PageHost& host)
{
    WizardState& wizard = host.Wizard();
    // The folder comes from the chosen game installation. An error while creating it is not
    // reported at this point.
    const game::SaveFolder destination = game::ChooseSaveFolder(host.Session().game.Chosen(), UserFolders());
    std::error_code error;
    fs::create_directories(destination.folder, error);

    batch::BatchJob job;
    job.design = wizard.design;
    job.programFolder = wizard.programFolder;
    job.codecLibrary = wizard.codecLibrary;
    job.out = destination.folder.string();
    job.titlesFromNames = true;

    BatchSummary summary;
    summary.folder = job.out;
    summary.inGame = destination.inGame;
    summary.refused = batch::PlanBatch(job, pictures, pictures);
    foundation::WriteLogValue("Making a painting of each picture in:", job.out.c_str());

    // Both dialogs run while the host is busy. The progress dialog is run only when there are
    // pictures to make and its workers started. It is destroyed, finishing any workers, before the
    // summary dialog reads the summary.
    host.WhileBusy([&] {
        if (!job.pictures.empty()) {
            CBatchProgressDlg progress(job, summary, host.Owner());
            if (!progress.Finished())
                host.RunDialog(progress);
        }
        CBatchSummaryDlg shown(summary, host.Owner());
        host.RunDialog(shown);
    });
    host.Refresh();
}

}  // namespace app

#include "moc_PictureBatch.cpp"

/*
 * Shows the non-modal progress dialog: a centred message above a styled bar. Patch runs its copy
 * on the GUI thread, so each setter calls KeepPainted to let the dialog repaint. Repaints during
 * stepping are rate-limited.
 */
#include "CProgressDlg.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include "DialogLook.h"

namespace {
constexpr int kProgressMessageId = 1064;
constexpr int kBarId = 1065;
}  // namespace

// The flags leave out the close button, so the user cannot close the dialog during the patch.
CProgressDlg::CProgressDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint)
    , m_message(new QLabel(QStringLiteral("Message"), this))
    , m_bar(new QProgressBar(this))
{
    ApplyDialogLook(*this, 12);
    setWindowTitle(QStringLiteral("Patching..."));
    setModal(false);

    // Both children are named with the decimal text of their constants, so they can be found by
    // those names.
    m_message->setObjectName(QString::number(kProgressMessageId));
    m_message->setAlignment(Qt::AlignCenter);
    m_bar->setObjectName(QString::number(kBarId));
    m_bar->setTextVisible(false);
    // The starting range of 0..100 holds until SetRange replaces it.
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    m_bar->setFixedHeight(16);
    m_bar->setStyleSheet(
        QStringLiteral("QProgressBar { border: 1px solid white; border-radius: 5px; background: #003560; }"
                       "QProgressBar::chunk { border-radius: 4px; background: qlineargradient(x1:0, y1:0, x2:0, "
                       "y2:1, stop:0 #ffe27a, stop:1 #eeb026); }"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 6, 12, 10);
    layout->setSpacing(6);
    layout->addWidget(m_message);
    layout->addWidget(m_bar);
    // The size is fixed at 138 × 35 dialog units in the dialog's font.
    setFixedSize(DialogUnitsToPixels(*this, 138, 35));
}

void CProgressDlg::SetMessage(const QString& text)
{
    m_message->setText(text);
    KeepPainted();
}

void CProgressDlg::SetRange(int maximum)
{
    // An empty range would make the bar spin without end; a full bar says the same.
    m_bar->setRange(0, std::max(maximum, 1));
    // A new range starts the bar empty again.
    m_bar->setValue(0);
    KeepPainted();
}

void CProgressDlg::StepIt()
{
    // Stepping past the maximum leaves the bar full instead of overflowing.
    m_bar->setValue(std::min(m_bar->value() + 1, m_bar->maximum()));
    // Repaints on the first step and then at most about once every 30 ms, so thousands of small
    // steps do not each wait for event processing.
    if (!m_sincePaint.isValid() || m_sincePaint.elapsed() >= 30)
        KeepPainted();
}

QString CProgressDlg::Message() const { return m_message->text(); }
int CProgressDlg::Value() const { return m_bar->value(); }
int CProgressDlg::Maximum() const { return m_bar->maximum(); }

// The copy runs on this thread, so the dialog gets its chance to paint between blocks.
void CProgressDlg::KeepPainted()
{
    // User input is held back, so clicks cannot reach the main dialog while the copy runs.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // Restarting the timer here counts repaints made by SetMessage and SetRange too.
    m_sincePaint.start();
}

#include "moc_CProgressDlg.cpp"

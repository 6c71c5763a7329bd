/*
 * Carries out PatchView with real dialogs owned by m_owner. A progress dialog lives only between
 * ShowProgress and CloseProgress, and progress calls made outside that span do nothing.
 */
#include "CPatchDialogs.h"

#include "CMessageDlg.h"
#include "CProgressDlg.h"

CPatchDialogs::CPatchDialogs(QWidget* owner)
    : m_owner(owner)
{
}

CPatchDialogs::~CPatchDialogs() = default;

void CPatchDialogs::ShowProgress(const QString& message)
{
    // A second ShowProgress replaces and destroys the earlier dialog.
    m_progress = std::make_unique<CProgressDlg>(m_owner);
    m_progress->show();
    m_progress->SetMessage(message);
}

void CPatchDialogs::SetProgressRange(int maximum)
{
    if (m_progress)
        m_progress->SetRange(maximum);
}

void CPatchDialogs::StepProgress()
{
    if (m_progress)
        m_progress->StepIt();
}

void CPatchDialogs::CloseProgress()
{
    if (m_progress)
        m_progress->close();
    // Resetting an empty pointer is harmless, so CloseProgress may be called twice.
    m_progress.reset();
}

void CPatchDialogs::ShowMessage(const QString& title, const QString& text)
{
    // exec blocks until the user closes the box, as PatchView requires.
    CMessageDlg message(title, text, m_owner);
    message.exec();
}

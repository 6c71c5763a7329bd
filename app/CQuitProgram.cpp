/*
 * Builds the exit question as a dialog laid out in dialog units, with an OK and a Cancel button
 * and the focus on OK. Both answers play the click sound without waiting for it, then close
 * through the base class, so the caller reads the usual accepted or rejected result.
 */
#include "app/CQuitProgram.h"

#include "app/DialogLook.h"
#include "sound/PlaySound.h"

#include <QLabel>

CQuitProgram::CQuitProgram(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    app::ApplyDialogLook(*this, "Comic Sans MS", 8);
    setWindowTitle("Exit Program");

    auto* question =
        new QLabel("Your painting has not been saved yet. Are you sure you want to exit the program?", this);
    question->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    question->setWordWrap(true);
    question->setGeometry(app::DialogUnits(*this, 7, 7, 173, 22));

    QWidget* ok = app::AddOkButton(*this, {7, 30, 50, 14});
    app::AddCancelButton(*this, {106, 30, 50, 14});

    app::FitDialog(*this, 187, 57);
    ok->setFocus();
}

void CQuitProgram::accept()
{
    sound::PlaySound("Click", sound::PlayMode::Async);
    QDialog::accept();
}

void CQuitProgram::reject()
{
    sound::PlaySound("Click", sound::PlayMode::Async);
    QDialog::reject();
}

#include "moc_CQuitProgram.cpp"

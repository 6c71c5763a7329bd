#include "app/CQuitProgram.h"

#include "app/CBitmapButton.h"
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

    auto* ok = new app::CBitmapButton("OK", this);
    ok->setObjectName("1");
    ok->move(app::DialogUnits(*this, 7, 30, 50, 14).topLeft());
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &CQuitProgram::accept);

    auto* cancel = new app::CBitmapButton("Cancel", this);
    cancel->setObjectName("2");
    cancel->move(app::DialogUnits(*this, 106, 30, 50, 14).topLeft());
    connect(cancel, &QPushButton::clicked, this, &CQuitProgram::reject);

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

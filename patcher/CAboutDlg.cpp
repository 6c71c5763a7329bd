/*
 * Builds the modal About box, and the constructor is its only code. A 48-pixel program icon runs
 * down the left column across all three text rows. The program's name and version, the credits and
 * a pointer to the readme sit in the middle column. One bitmap OK button in the right column
 * accepts the dialog. The fixed-size layout lets the content decide the window's size.
 */
#include "CAboutDlg.h"

#include <QGridLayout>
#include <QLabel>

#include "Artwork.h"
#include "CBitmapButton.h"
#include "DialogLook.h"

CAboutDlg::CAboutDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
{
    // An 8-point font, smaller than the 12 points the patcher's other dialogs use.
    ApplyDialogLook(*this, 8);
    setWindowTitle(QStringLiteral("About Pictoria Patcher"));
    setModal(true);

    auto* icon = new QLabel(this);
    icon->setPixmap(QPixmap::fromImage(ProgramIconImage(48)));
    icon->setToolTip(QStringLiteral("Pictoria Patcher"));
    icon->setAlignment(Qt::AlignTop);

    // The version is a string literal from the build, joined to the text at compile time.
    auto* name = new QLabel(QStringLiteral("Pictoria Patcher\nVersion " PICTORIA_VERSION), this);
    QFont bold = name->font();
    bold.setBold(true);
    name->setFont(bold);

    auto* credits = new QLabel(QStringLiteral("Brings your Pictoria up to the newest version,\n"
                                              "so your paintings keep finding their walls.\n\n"
                                              "Made by the Pictoria team at Torva."),
                               this);
    auto* contact = new QLabel(QStringLiteral("Questions or trouble? See the readme that came\nwith Pictoria."), this);
    contact->setToolTip(QStringLiteral("The readme lies in Pictoria's folder."));

    auto* ok = new CBitmapButton(QStringLiteral("OK"), QStringLiteral("OK"), this);
    ok->setDefault(true);
    ok->setToolTip(QStringLiteral("Close this box"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(14, 14, 14, 12);
    layout->setHorizontalSpacing(14);
    layout->setVerticalSpacing(8);
    // The icon spans rows 0 to 2, so the three texts stack beside it.
    layout->addWidget(icon, 0, 0, 3, 1);
    layout->addWidget(name, 0, 1);
    layout->addWidget(credits, 1, 1);
    layout->addWidget(contact, 2, 1);
    layout->addWidget(ok, 0, 2, Qt::AlignTop);
    // Makes the dialog exactly as large as its layout needs and stops the user from resizing it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // With focus on OK, Enter or Space closes the box at once.
    ok->setFocus();
}

#include "moc_CAboutDlg.cpp"

/*
 * Shows a game choice's installations as a list and stores the one the user picks.
 * AskForInstallation builds the dialog only when the choice asks, runs it through the injected
 * runner or exec, then checks the selected row against the installation list before saving it
 * through the settings and logging it.
 */
#include "app/GameChoiceDlg.h"

#include "app/DialogLook.h"
#include "foundation/RunLog.h"
#include "platform/settings/GameSettings.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

GameChoiceDlg::GameChoiceDlg(const game::GameChoice& choice, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    app::ApplyDialogLook(*this, "Comic Sans MS", 8);
    setWindowTitle("Where is The Nimos?");
    auto* layout = new QVBoxLayout(this);
    auto* question = new QLabel("The Nimos is installed more than once. Which one should your paintings go to? "
                                "Pictoria remembers the answer; My Paintings can change it later.",
                                this);
    question->setWordWrap(true);
    layout->addWidget(question);
    m_list = new QListWidget(this);
    m_list->setObjectName("installations");
    // Rows follow choice.installations in order, so a row number is an installation index.
    for (const game::Installation& installation : choice.installations)
        m_list->addItem(QString::fromStdString(game::KindText(installation) + ": " + installation.gameFolder.string()));
    if (choice.chosen)
        m_list->setCurrentRow(static_cast<int>(*choice.chosen));
    layout->addWidget(m_list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(460, 220);
}

std::optional<std::size_t> GameChoiceDlg::Selected() const
{
    // currentRow is -1 when no row is current.
    const int row = m_list->currentRow();
    if (row < 0)
        return std::nullopt;
    return static_cast<std::size_t>(row);
}

namespace app {

void AskForInstallation(game::GameChoice& choice, QWidget* owner, const DialogRunner& run)
{
    if (!choice.ShouldAsk())
        return;
    GameChoiceDlg dialog(choice, owner);
    // A supplied runner replaces exec; any result other than Accepted, Cancel or closing the
    // window included, leaves choice untouched.
    if ((run ? run(dialog) : dialog.exec()) != QDialog::Accepted)
        return;
    const std::optional<std::size_t> selected = dialog.Selected();
    // The row comes from the widget, so it is checked against the list before it indexes it.
    if (!selected || *selected >= choice.installations.size())
        return;
    // A failed store is only logged; the chosen objects folder is logged either way.
    if (!platform::ChooseInstallation(choice, *selected))
        foundation::WriteLog("The chosen installation of The Nimos could not be remembered.");
    foundation::WriteLogValue("Paintings go to:", choice.installations[*selected].objectsFolder.string().c_str());
}

}  // namespace app

#pragma once

#include "app/DialogRunner.h"
#include "game/GameChoice.h"

#include <QDialog>

#include <cstddef>
#include <optional>

class QListWidget;

// Asks which of several Nimos installations the paintings go to: one line per installation,
// its kind and folder, the proposed one selected.
class GameChoiceDlg : public QDialog {
public:
    GameChoiceDlg(const game::GameChoice& choice, QWidget* parent = nullptr);
    // The line selected; nothing when none is.
    std::optional<std::size_t> Selected() const;

private:
    QListWidget* m_list = nullptr;
};

namespace app {

// Runs the question when `choice` asks for it and remembers the answer; `choice` then holds
// it. Cancel keeps the proposed installation for this session and asks again next time.
void AskForInstallation(game::GameChoice& choice, QWidget* owner, const DialogRunner& run = {});

}  // namespace app

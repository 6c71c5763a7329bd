#pragma once

#include "app/CCatalogDlg.h"
#include "paintings/PaintingList.h"

#include <QDialog>
#include <QTimer>

#include <optional>
#include <string>
#include <vector>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace game {
struct GameChoice;
}

namespace app {

// Where My Paintings opens: the folder chosen there before, while it still exists; else where
// the save puts paintings (the game's objects folder, or the first of the user's folders).
std::string MyPaintingsFolder(const game::GameChoice& game);

// "<name> copy.iff", then "<name> copy 2.iff" and on: the first that `folder` does not hold.
// Empty when none is free.
std::string CopyFileName(const std::string& folder, const std::string& fileName);

// The paintings of one folder: a row per object file with its front view, title, price, file
// name and date, and what can be done to the selected one (edit its catalog values, duplicate
// it, move it to the trash, show it in the file manager). A file that is not a readable object
// is listed with its reason and nothing that would change it is offered. The rows come at
// once; each file is read after the window shows, a few per turn of the event loop.
class MyPaintingsDlg : public QDialog {
    Q_OBJECT

public:
    enum Column { PictureColumn, TitleColumn, PriceColumn, FileColumn, DateColumn, ColumnCount };
    static constexpr int kPictureSize = 64;

    // `run` runs the dialogs the window opens (the catalog dialog); empty means exec().
    MyPaintingsDlg(std::string folder, DialogRunner run, QWidget* parent = nullptr);

    const std::string& Folder() const { return m_folder; }
    // Lists `folder` and remembers it for the next time.
    void SetFolder(const std::string& folder);

    // Reads every file still waiting; the window does it by itself while it runs.
    void FinishReading();

    int Rows() const { return static_cast<int>(m_paths.size()); }
    // Nothing while the row's file has not been read yet.
    const std::optional<paintings::PaintingEntry>& Entry(int row) const { return m_entries.at(row); }
    QTreeWidget& List() { return *m_list; }
    void Select(int row);
    int SelectedRow() const;

    // What the buttons do, on the selected painting.
    void EditSelected();
    void DuplicateSelected();
    void TrashSelected();
    void ShowSelected();
    void ChooseFolder();

private:
    void Reload(const std::string& selectPath = {});
    void ReadSome();
    void Fill(int row);
    void UpdateActions();
    const paintings::PaintingEntry* SelectedPainting() const;
    void Tell(const std::string& text, bool refusal);

    std::string m_folder;
    DialogRunner m_run;
    std::vector<std::string> m_paths;
    std::vector<std::optional<paintings::PaintingEntry>> m_entries;
    std::size_t m_nextToRead = 0;
    QTimer m_reader;

    QLabel* m_folderLabel;
    QTreeWidget* m_list;
    QPushButton* m_edit;
    QPushButton* m_duplicate;
    QPushButton* m_trash;
    QPushButton* m_show;
};

}  // namespace app

#pragma once

#include "app/DialogRunner.h"
#include "saved/PaintingList.h"

#include <QDialog>
#include <QTimer>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QSplitter;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace game {
struct GameChoice;
}

namespace app {

class PaintingViewsPane;

// Where My Paintings opens: the chosen game's objects folder, where new paintings go, once it
// exists; else the folder chosen there before while it still exists, else the first of the
// user's folders.
std::string MyPaintingsFolder(const game::GameChoice& game);

// The paintings of one folder: a row per object file with its front view, title, price, file
// name and date, and what can be done to the selected one (edit its catalog values, duplicate
// it, move it to the trash, show it in the file manager). A file that is not a readable object
// is listed with its reason and nothing that would change it is offered; a damaged painting
// (its picture missing or broken) is marked so, and may only go to the trash. Beside the list,
// the selected painting's twelve views as the game shows them. The rows come at
// once, newest first; each file is read after the window shows, a few per turn of the event
// loop. A folder without paintings, or one that cannot be read, says so in place of the list.
// Rows are counted as shown, after sorting.
class MyPaintingsDlg : public QDialog {
    Q_OBJECT

public:
    enum Column { PictureColumn, TitleColumn, PriceColumn, FileColumn, DateColumn, ColumnCount };
    static constexpr int kPictureSize = saved::kThumbnailSize;

    // `run` runs the dialogs the window opens (the catalog dialog); empty means exec(). With
    // `game`, its installations' objects folders are offered as places to list, and listing
    // one makes it the installation paintings go to.
    MyPaintingsDlg(std::string folder, DialogRunner run, QWidget* parent = nullptr, game::GameChoice* game = nullptr);

    const std::string& Folder() const { return m_folder; }
    // Lists `folder` and remembers it for the next time.
    void SetFolder(const std::string& folder);
    // Lists installation `index`'s objects folder and makes it the one paintings go to.
    void ShowInstallation(std::size_t index);
    // Lists the folder again, the selected painting kept selected while it is there.
    void Refresh();
    // What stands in place of the list when there is nothing to list; empty while the list shows.
    QString Hint() const;

    // Reads every file still waiting; the window does it by itself while it runs.
    void FinishReading();

    int Rows() const { return static_cast<int>(m_paths.size()); }
    // Nothing while the row's file has not been read yet.
    const std::optional<saved::PaintingEntry>& Entry(int row) const;
    QTreeWidget& List() { return *m_list; }
    void Select(int row);
    int SelectedRow() const;

    // What the buttons do, on the selected painting.
    void EditSelected();
    void DuplicateSelected();
    void TrashSelected();
    void ShowSelected();
    void ChooseFolder();

protected:
    void changeEvent(QEvent* event) override;
    void done(int result) override;

private:
    // What the folder holds as the file system has it: names, sizes and times.
    using FolderState = std::vector<std::tuple<std::string, std::int64_t, std::int64_t>>;
    static FolderState StateOf(const std::vector<std::string>& paths);

    void LayOut(QPushButton* refresh, QPushButton* chooseFolder, QPushButton* close);
    void RestoreSize();
    void Connect(QPushButton* refresh, QPushButton* chooseFolder, QPushButton* close);
    // The places offered: every installation's objects folder, and the folder listed.
    void FillPlaces();
    void OnPlaceChosen(int item);

    void Reload(const std::string& selectPath = {});
    void ReadSome();
    // `index` counts the files as listed by name, not the rows as shown.
    void Fill(std::size_t index);
    void UpdateActions();
    int IndexOfRow(int row) const;
    std::string SelectedPath() const;
    const saved::PaintingEntry* SelectedPainting() const;
    void Tell(const std::string& text, bool refusal);
    QSplitter* ListBesideViews();
    void ShowViews();

    std::string m_folder;
    DialogRunner m_run;
    game::GameChoice* m_game;
    std::vector<std::string> m_paths;
    std::vector<std::optional<saved::PaintingEntry>> m_entries;
    std::vector<QTreeWidgetItem*> m_items;
    FolderState m_state;
    std::size_t m_nextToRead = 0;
    QTimer m_reader;

    QComboBox* m_places;
    QStackedWidget* m_pages;
    QLabel* m_hint;
    QTreeWidget* m_list;
    QPushButton* m_edit;
    QPushButton* m_duplicate;
    QPushButton* m_trash;
    QPushButton* m_show;
    PaintingViewsPane* m_views = nullptr;
};

}  // namespace app

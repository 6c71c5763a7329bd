/*
 * Lists the paintings of one folder in a sortable tree and acts on the selected one. Reload builds
 * a row per file at once, reads the selected file first, then lets a zero-interval single-shot
 * timer drive ReadSome, which reads files in short turns until all are read. Fill turns each read
 * entry into the row's title, price, date and picture. m_paths, m_entries and m_items run in
 * parallel by file position, while rows move with sorting; IndexRole on each row maps it back.
 * Each action works on SelectedPainting, then refills its row or reloads the folder, and regaining
 * focus reloads only when the folder's listing, sizes or times changed.
 */
#include "app/MyPaintingsDlg.h"

#include "app/PaintingViewsPane.h"

#include "app/CCatalogDlg.h"
#include "app/DialogLook.h"
#include "app/FileManager.h"
#include "app/WizardState.h"
#include "app/UserFolders.h"
#include "export/pipeline/ObjectCloner.h"
#include "export/pipeline/SaveName.h"
#include "foundation/RunLog.h"
#include "game/GameChoice.h"
#include "saved/PaintingEdits.h"
#include "platform/settings/GameSettings.h"
#include "platform/settings/Settings.h"
#include "platform/ui/MessageBox.h"

#include <QComboBox>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
#include <QStackedWidget>
#include <QTextDocument>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>

namespace app {

namespace fs = std::filesystem;

namespace {

// The profile section that holds the remembered folder and window size; the three keys below name
// its values.
constexpr char kSection[] = "My Paintings";
constexpr char kFolderKey[] = "Folder";
constexpr char kWidthKey[] = "Width";
constexpr char kHeightKey[] = "Height";
constexpr QSize kDefaultSize(780, 480);  // the list and the views beside it, on an 800 by 600 screen
// A remembered size below this is replaced by the default, and the window cannot be made smaller
// (see RestoreSize).
constexpr QSize kSmallestSize(480, 300);
constexpr char kCaption[] = "My Paintings";
// Reading a file takes about a millisecond: a turn of the event loop reads this long at most.
constexpr int kReadMilliseconds = 30;

// Takes the stored bytes as Latin-1, so each byte becomes exactly one character and no byte
// sequence is rejected or replaced.
QString Stored(const std::string& text) { return QString::fromLatin1(text.data(), qsizetype(text.size())); }

// A file's text as a tooltip: never markup, and long lines wrap.
QString Tip(const QString& text) { return Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal); }

// Text with CRLF line ends becomes text with LF ends only, so it compares equal to what the
// catalog dialog hands back.
std::string WithoutCarriageReturns(std::string text)
{
    std::erase(text, '\r');
    return text;
}

// A picture of a painting that looks the same on a selected row.
QIcon PictureIcon(const QPixmap& pixmap)
{
    QIcon icon;
    icon.addPixmap(pixmap, QIcon::Normal);
    icon.addPixmap(pixmap, QIcon::Selected);
    return icon;
}

// The front view scaled into the list's square; small views grow by whole pixels.
QPixmap ListPicture(const saved::Thumbnail& thumbnail)
{
    // The image wraps the thumbnail's bytes without copying them, three bytes per pixel and rows
    // width * 3 apart; scaled() makes a new image before this function returns.
    const QImage image(thumbnail.rgb.data(), thumbnail.width, thumbnail.height, thumbnail.width * 3,
                       QImage::Format_RGB888);
    const int size = MyPaintingsDlg::kPictureSize;
    // With a square of 48, a 96 by 64 view is scaled smoothly down to 48 by 32, while a 24 by 16
    // view grows without smoothing to 48 by 32, its pixels kept sharp.
    const bool smaller = image.width() > size || image.height() > size;
    return QPixmap::fromImage(
        image.scaled(size, size, Qt::KeepAspectRatio, smaller ? Qt::SmoothTransformation : Qt::FastTransformation));
}

// Where a painting's picture cannot be drawn: an empty frame on the wall, with a question mark.
QPixmap Placeholder()
{
    const int size = MyPaintingsDlg::kPictureSize;
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    const auto& wall = saved::kWallColour;
    // The frame leaves 6 pixels at each side and 10 above and below: with a square of 48 it is 36
    // by 28, drawn from (6, 10).
    const QRect frame(6, 10, size - 12, size - 20);
    painter.setPen(QPen(QColor(128, 124, 118), 2, Qt::DashLine));
    painter.setBrush(QColor(wall[0], wall[1], wall[2]));
    painter.drawRect(frame);
    QFont font = painter.font();
    // The question mark is a third of the square high.
    font.setPixelSize(size / 3);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(110, 106, 100));
    painter.drawText(frame, Qt::AlignCenter, "?");
    return pixmap;
}

// Each button is parented to `parent`, so Qt deletes it with the dialog. With auto-default off, a
// focused button does not take Enter, which stays with the list's itemActivated.
QPushButton* Button(const char* caption, const char* name, QWidget* parent, const char* tip = nullptr)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    // A click leaves the keys with the list (Enter, Delete, arrows); Tab still reaches it.
    button->setFocusPolicy(Qt::TabFocus);
    if (tip)
        button->setToolTip(tip);
    return button;
}

// Item data roles past Qt::UserRole. IndexRole, on the picture column, keeps the file's position
// in m_paths. SortRole, on the price and date columns, keeps the number those columns sort by.
enum Role { IndexRole = Qt::UserRole, SortRole };

// Sorts by the column's own value (a price or a date as a number, texts without regard to case);
// equal values go by file name, A to Z whichever way the column goes.
class PaintingItem : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;

    // Qt puts the greater item first when the order is descending, so the name tie-break is
    // reversed there. For two rows of equal price, a.obj and b.obj, sorted by price descending: a
    // < b gives false and b < a gives true, which leaves a.obj on top.
    bool operator<(const QTreeWidgetItem& other) const override
    {
        const QTreeWidget* list = treeWidget();
        // An item outside any list compares by file name.
        const int column = list ? list->sortColumn() : MyPaintingsDlg::FileColumn;
        const QVariant mine = data(column, SortRole);
        const QVariant theirs = other.data(column, SortRole);
        if (column == MyPaintingsDlg::PriceColumn || column == MyPaintingsDlg::DateColumn) {
            // An unread or damaged row carries price -1, so it sorts below a painting priced 0.
            if (mine.toLongLong() != theirs.toLongLong())
                return mine.toLongLong() < theirs.toLongLong();
        } else if (const int order = text(column).compare(other.text(column), Qt::CaseInsensitive); order != 0) {
            return order < 0;
        }
        const int byName =
            text(MyPaintingsDlg::FileColumn).compare(other.text(MyPaintingsDlg::FileColumn), Qt::CaseInsensitive);
        const bool descending = list && list->header()->sortIndicatorOrder() == Qt::DescendingOrder;
        return descending ? byName > 0 : byName < 0;
    }
};

// The row shows the local time to the minute, while SortRole keeps whole seconds, so two files
// saved within one minute still keep their order.
void SetDate(QTreeWidgetItem& item, std::int64_t modified)
{
    item.setText(MyPaintingsDlg::DateColumn, QDateTime::fromSecsSinceEpoch(modified).toString("yyyy-MM-dd HH:mm"));
    item.setData(MyPaintingsDlg::DateColumn, SortRole, qlonglong(modified));
}

// Why there is nothing to list in `folder`, and what to do.
QString FolderHint(const std::string& folder)
{
    const QString name = "\"" + QString::fromStdString(folder) + "\"";
    if (folder.empty())
        return "No folder is chosen. Choose one with Folder...";
    // Errors go to `error` rather than throwing. A status that could not be read has an unknown
    // type, which exists() reports as false, so such a path reads as missing.
    std::error_code error;
    const fs::file_status status = fs::status(folder, error);
    if (!fs::exists(status))
        return "The folder " + name + " does not exist. Choose another with Folder...";
    if (!fs::is_directory(status))
        return name + " is not a folder. Choose a folder with Folder...";
    // This is reached only when the folder listed no paintings. A directory that opens without
    // error therefore simply has none, and a failure to open it is reported with the system's
    // message.
    fs::directory_iterator entries(folder, error);
    if (error)
        return "The folder " + name + " cannot be read: " + QString::fromStdString(error.message())
            + ". Choose another with Folder...";
    return "There are no paintings in " + name
        + " yet.\n\nMake one with Start on the start screen, or choose another folder with Folder...";
}

// The columns, and room for the pictures.
void SetUpList(QTreeWidget& list)
{
    list.setObjectName("paintings");
    list.setColumnCount(MyPaintingsDlg::ColumnCount);
    list.setHeaderLabels({"", "Title", "Price", "File", "Date"});
    list.setRootIsDecorated(false);
    list.setUniformRowHeights(true);
    list.setIconSize(QSize(MyPaintingsDlg::kPictureSize, MyPaintingsDlg::kPictureSize));
    list.setSelectionMode(QAbstractItemView::SingleSelection);
    list.setAllColumnsShowFocus(true);
    list.setSortingEnabled(true);
    // The newest painting first.
    list.sortByColumn(MyPaintingsDlg::DateColumn, Qt::DescendingOrder);
    list.header()->setStretchLastSection(false);
    list.header()->setSectionResizeMode(MyPaintingsDlg::TitleColumn, QHeaderView::Stretch);
    list.setColumnWidth(MyPaintingsDlg::PictureColumn, MyPaintingsDlg::kPictureSize + 12);
    list.setColumnWidth(MyPaintingsDlg::PriceColumn, 70);
    list.setColumnWidth(MyPaintingsDlg::FileColumn, 170);
    list.setColumnWidth(MyPaintingsDlg::DateColumn, 120);
}

}  // namespace

std::string MyPaintingsFolder(const game::GameChoice& game)
{
    // Only the save makes the game's objects folder; looking leaves the installation as it is.
    if (const game::Installation* chosen = game.Chosen(); chosen && chosen->objectsFolderExists)
        return chosen->objectsFolder.string();
    // A remembered folder counts only while it is still a directory; an error from the check
    // counts as not.
    const std::string remembered = platform::GetProfileString(kSection, kFolderKey, "");
    std::error_code error;
    if (!remembered.empty() && fs::is_directory(remembered, error))
        return remembered;
    return game::ChooseSaveFolder(nullptr, UserFolders()).folder.string();
}

// m_hint and m_list take m_pages as their parent. This works because the header declares m_pages
// before them, and members are built in declaration order.
MyPaintingsDlg::MyPaintingsDlg(std::string folder, DialogRunner run, QWidget* parent, game::GameChoice* game)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , m_folder(std::move(folder))
    , m_run(std::move(run))
    , m_game(game)
    , m_places(new QComboBox(this))
    , m_pages(new QStackedWidget(this))
    , m_hint(new QLabel(m_pages))
    , m_list(new QTreeWidget(m_pages))
    , m_edit(Button("Edit...", "edit", this, "Edit the title, price and description (Enter)"))
    , m_duplicate(Button("Duplicate", "duplicate", this))
    , m_trash(Button("Move to Trash", "trash", this, "Move the file to the trash (Delete)"))
    , m_show(Button("Show in File Manager", "show", this))
{
    ApplyDialogLook(*this, "Comic Sans MS", 8);
    setWindowTitle("My Paintings");
    auto* chooseFolder = Button("Folder...", "folder", this, "List the paintings of another folder");
    auto* refresh = Button("Refresh", "refresh", this, "List the folder again (F5)");
    auto* close = Button("Close", "close", this, "Close (Esc)");
    // LayOut must come before Reload: it sets the list's columns and sort order and creates
    // m_views, which UpdateActions (reached from Reload) draws into.
    LayOut(refresh, chooseFolder, close);
    RestoreSize();
    Connect(refresh, chooseFolder, close);

    // A zero interval fires on the next turn of the event loop, after pending events. ReadSome
    // starts the timer again while files remain, so reading takes turns with painting and input.
    m_reader.setSingleShot(true);
    m_reader.setInterval(0);
    connect(&m_reader, &QTimer::timeout, this, &MyPaintingsDlg::ReadSome);
    Reload();
    m_list->setFocus();
}

void MyPaintingsDlg::LayOut(QPushButton* refresh, QPushButton* chooseFolder, QPushButton* close)
{
    m_places->setObjectName("places");
    m_places->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_places->setMinimumContentsLength(20);
    SetUpList(*m_list);
    m_hint->setObjectName("hint");
    m_hint->setTextFormat(Qt::PlainText);
    m_hint->setWordWrap(true);
    m_hint->setAlignment(Qt::AlignCenter);
    m_hint->setMargin(24);
    m_hint->setAutoFillBackground(true);
    m_hint->setBackgroundRole(QPalette::Base);
    m_hint->setFrameShape(QFrame::StyledPanel);
    m_pages->addWidget(m_list);
    m_pages->addWidget(m_hint);

    auto* top = new QHBoxLayout;
    top->addWidget(m_places, 1);
    top->addWidget(refresh);
    top->addWidget(chooseFolder);
    auto* actions = new QHBoxLayout;
    for (QPushButton* button : {m_edit, m_duplicate, m_trash, m_show})
        actions->addWidget(button);
    actions->addStretch(1);
    actions->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(ListBesideViews(), 1);
    layout->addLayout(actions);
}

// The selected painting's views beside the list, the list given the room it had before.
QSplitter* MyPaintingsDlg::ListBesideViews()
{
    // m_views stays null until this runs, and ShowViews dereferences it without a check.
    m_views = new PaintingViewsPane(this);
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName("listAndViews");
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(m_pages);
    splitter->addWidget(m_views);
    // Half each at first: the sheet is wide, four directions of a painting and their depths.
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 1);
    // With the default width of 780, each side starts at 390 pixels; equal stretch factors then
    // share any later growth half and half.
    splitter->setSizes({kDefaultSize.width() / 2, kDefaultSize.width() / 2});
    return splitter;
}

// Three cases. Nothing is selected, and the pane asks for a selection. A row is selected but its
// file is not read yet, and the pane shows "Reading...". The painting is read whole, and the pane
// draws it. When the file is read, Fill calls UpdateActions for the current row, which calls this
// again with the entry.
void MyPaintingsDlg::ShowViews()
{
    const saved::PaintingEntry* entry = SelectedPainting();
    if (!entry)
        m_views->ShowNothing(SelectedRow() >= 0 ? "Reading..." : "Select a painting to see it as the game will.");
    else if (!entry->Whole())
        m_views->ShowNothing("No views to show: this painting cannot be read whole.");
    else
        m_views->ShowPainting(SelectedPath(), entry->modified);
}

// The size the window had when it was last closed, while it fits the screen. A value that is
// no number counts as none.
void MyPaintingsDlg::RestoreSize()
{
    setMinimumSize(kSmallestSize);
    const auto remembered = [](const char* key) {
        return QString::fromStdString(platform::GetProfileString(kSection, key, "")).toInt();
    };
    // toInt gives 0 for a missing or non-numeric value, which is below the smallest size and so
    // brings in the default. A stored 1000 and "x" give 1000 by 0, which becomes 780 by 480. A
    // stored width of 1920 on a screen whose available width is 1366 becomes 1366.
    QSize size(remembered(kWidthKey), remembered(kHeightKey));
    if (size.width() < kSmallestSize.width() || size.height() < kSmallestSize.height())
        size = kDefaultSize;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableSize());
    resize(size);
}

void MyPaintingsDlg::Connect(QPushButton* refresh, QPushButton* chooseFolder, QPushButton* close)
{
    // activated is sent only when the user picks an item, not when FillPlaces sets the current
    // index.
    connect(m_places, &QComboBox::activated, this, &MyPaintingsDlg::OnPlaceChosen);
    connect(chooseFolder, &QPushButton::clicked, this, &MyPaintingsDlg::ChooseFolder);
    connect(refresh, &QPushButton::clicked, this, &MyPaintingsDlg::Refresh);
    // Both shortcuts work anywhere in this window, not only when the list has focus.
    connect(new QShortcut(QKeySequence(Qt::Key_F5), this), &QShortcut::activated, this, &MyPaintingsDlg::Refresh);
    connect(new QShortcut(QKeySequence::Delete, this), &QShortcut::activated, this, &MyPaintingsDlg::TrashSelected);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_edit, &QPushButton::clicked, this, &MyPaintingsDlg::EditSelected);
    connect(m_duplicate, &QPushButton::clicked, this, &MyPaintingsDlg::DuplicateSelected);
    connect(m_trash, &QPushButton::clicked, this, &MyPaintingsDlg::TrashSelected);
    connect(m_show, &QPushButton::clicked, this, &MyPaintingsDlg::ShowSelected);
    // currentItemChanged also fires while Reload clears and rebuilds the list, which keeps the
    // buttons and views in step with the rows.
    connect(m_list, &QTreeWidget::currentItemChanged, this, &MyPaintingsDlg::UpdateActions);
    // Enter or a double click on a row opens the catalog editor.
    connect(m_list, &QTreeWidget::itemActivated, this, &MyPaintingsDlg::EditSelected);
}

// Close, Esc and the window's close button all end in done, so the size is written once here. The
// && skips the height when writing the width fails.
void MyPaintingsDlg::done(int result)
{
    const bool remembered = platform::WriteProfileString(kSection, kWidthKey, std::to_string(width()))
        && platform::WriteProfileString(kSection, kHeightKey, std::to_string(height()));
    if (!remembered)
        foundation::WriteLog("The size of My Paintings could not be remembered.");
    QDialog::done(result);
}

// Back in front: what changed in the folder meanwhile (a file copied in, one renamed or changed
// by another program) shows.
void MyPaintingsDlg::changeEvent(QEvent* event)
{
    // The base class handles the event first. On gaining activation the folder is listed again and
    // its state compared with m_state. Only the listing and each file's size and time are read,
    // not the files, and a refresh happens only when something differs.
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()
        && StateOf(saved::PaintingFiles(m_folder)) != m_state)
        Refresh();
}

// Entries follow the order of `paths`, so a change of order alone also counts as a change. Times
// are milliseconds since the epoch.
MyPaintingsDlg::FolderState MyPaintingsDlg::StateOf(const std::vector<std::string>& paths)
{
    FolderState state;
    state.reserve(paths.size());
    for (const std::string& path : paths) {
        const QFileInfo file(QString::fromStdString(path));
        state.emplace_back(path, file.size(), file.lastModified().toMSecsSinceEpoch());
    }
    return state;
}

// Passing the selected path keeps that painting selected if it is still in the folder.
void MyPaintingsDlg::Refresh() { Reload(SelectedPath()); }

QString MyPaintingsDlg::Hint() const { return m_pages->currentWidget() == m_hint ? m_hint->text() : QString(); }

// The folder is listed even when it cannot be remembered; the failure only goes to the log.
void MyPaintingsDlg::SetFolder(const std::string& folder)
{
    m_folder = folder;
    if (!platform::WriteProfileString(kSection, kFolderKey, folder))
        foundation::WriteLog("The folder of My Paintings could not be remembered.");
    Reload();
}

void MyPaintingsDlg::ShowInstallation(std::size_t index)
{
    // An index outside the list, an unusable installation or a dialog without `game` is ignored
    // without a message.
    if (!m_game || index >= m_game->installations.size() || !m_game->installations[index].Usable())
        return;
    if (!platform::ChooseInstallation(*m_game, index))
        foundation::WriteLog("The chosen installation of The Nimos could not be remembered.");
    const std::string folder = m_game->installations[index].objectsFolder.string();
    foundation::WriteLogValue("Paintings go to:", folder.c_str());
    // Unlike SetFolder, nothing is written under the Folder key here.
    m_folder = folder;
    Reload();
}

void MyPaintingsDlg::FillPlaces()
{
    // Silences the combo box's signals while it is rebuilt.
    const QSignalBlocker quiet(m_places);
    m_places->clear();
    int current = -1;
    const std::size_t count = m_game ? m_game->installations.size() : 0;
    for (std::size_t i = 0; i < count; ++i) {
        const game::Installation& installation = m_game->installations[i];
        if (!installation.Usable())
            continue;
        // Named by its prefix where it has one: shorter than the objects folder, and what tells
        // two installations apart.
        const fs::path& where = installation.prefix.empty() ? installation.gameFolder : installation.prefix;
        QString text = "The Nimos in " + QString::fromStdString(game::KindText(installation)) + ": "
            + QString::fromStdString(where.string());
        // The note appears only when the game has more than one installation; count includes the
        // unusable ones.
        if (m_game->chosen == i && count > 1)
            text += " (new paintings go here)";
        // The item data is the installation's index in m_game->installations. A bare folder entry
        // added below has none, and OnPlaceChosen ignores it.
        m_places->addItem(text, qulonglong(i));
        m_places->setItemData(m_places->count() - 1, QString::fromStdString(installation.objectsFolder.string()),
                              Qt::ToolTipRole);
        // fs::path equality compares the paths' parts, not the locations they resolve to. A
        // differently spelled path to the same folder gets an entry of its own below.
        if (fs::path(m_folder) == installation.objectsFolder)
            current = m_places->count() - 1;
    }
    if (current < 0) {
        m_places->addItem(QString::fromStdString(m_folder));
        current = m_places->count() - 1;
    }
    m_places->setCurrentIndex(current);
    m_places->setToolTip(QString::fromStdString(m_folder));
}

void MyPaintingsDlg::OnPlaceChosen(int item)
{
    const QVariant installation = m_places->itemData(item);
    if (installation.isValid())
        ShowInstallation(static_cast<std::size_t>(installation.toULongLong()));
}

void MyPaintingsDlg::ChooseFolder()
{
    // Cancel returns an empty string, which leaves the current folder listed.
    const QString folder =
        QFileDialog::getExistingDirectory(this, "Choose a folder of paintings", QString::fromStdString(m_folder));
    if (!folder.isEmpty())
        SetFolder(folder.toStdString());
}

// --- The rows ------------------------------------------------------------------------------

void MyPaintingsDlg::Reload(const std::string& selectPath)
{
    // The timer stops first, so no ReadSome runs against the vectors being replaced. clear()
    // deletes the items that m_items points to, so m_items is emptied with it.
    m_reader.stop();
    m_list->clear();
    m_items.clear();
    m_paths = saved::PaintingFiles(m_folder);
    m_state = StateOf(m_paths);
    // One slot per path, each empty, meaning not read yet.
    m_entries.assign(m_paths.size(), std::nullopt);
    m_nextToRead = 0;
    FillPlaces();
    // Sorted once, when every row is in.
    m_list->setSortingEnabled(false);
    QTreeWidgetItem* selected = nullptr;
    for (std::size_t index = 0; index < m_paths.size(); ++index) {
        auto* item = new PaintingItem(m_list);
        m_items.push_back(item);
        item->setData(PictureColumn, IndexRole, qulonglong(index));
        item->setText(FileColumn, QString::fromStdString(fs::path(m_paths[index]).filename().string()));
        item->setText(TitleColumn, "Reading...");
        item->setTextAlignment(PriceColumn, Qt::AlignCenter);
        // Until its file is read, a row sorts as price -1, below every read price.
        item->setData(PriceColumn, SortRole, -1);
        // The file's time from m_state, in milliseconds, stands in until Fill sets the entry's own
        // time; 5123 ms shows as 5 seconds.
        SetDate(*item, std::get<2>(m_state[index]) / 1000);
        // Every row has room for its picture, read or not: the rows take the first row's height.
        item->setSizeHint(PictureColumn, QSize(kPictureSize, kPictureSize + 6));
        if (m_paths[index] == selectPath)
            selected = item;
    }
    m_list->setSortingEnabled(true);
    // topLevelItem(0) after sorting is the newest file. In an empty folder it is null, which
    // leaves no current row.
    m_list->setCurrentItem(selected ? selected : m_list->topLevelItem(0));
    // The selected painting is read first: what it offers is there at once.
    if (const int index = IndexOfRow(SelectedRow()); index >= 0)
        Fill(static_cast<std::size_t>(index));
    m_hint->setText(m_paths.empty() ? FolderHint(m_folder) : QString());
    m_pages->setCurrentWidget(m_paths.empty() ? static_cast<QWidget*>(m_hint) : m_list);
    UpdateActions();
    // The timer starts even for an empty folder; ReadSome then returns at once.
    m_reader.start();
}

void MyPaintingsDlg::ReadSome()
{
    QElapsedTimer clock;
    clock.start();
    // The clock is checked before each file, so a turn can run one file's read past 30 ms. At
    // about 1 ms a file, 100 files take about four turns. Files read already, such as the selected
    // one, are skipped but still advance m_nextToRead.
    while (m_nextToRead < m_paths.size() && clock.elapsed() < kReadMilliseconds)
        if (const std::size_t index = m_nextToRead++; !m_entries[index])
            Fill(index);
    if (m_nextToRead < m_paths.size())
        m_reader.start();
}

// Reads the rest at once, on the calling thread, without returning to the event loop.
void MyPaintingsDlg::FinishReading()
{
    m_reader.stop();
    while (m_nextToRead < m_paths.size())
        if (const std::size_t index = m_nextToRead++; !m_entries[index])
            Fill(index);
}

void MyPaintingsDlg::Fill(std::size_t index)
{
    // emplace replaces any earlier entry, so Fill also serves to read a row again after it is
    // edited.
    const saved::PaintingEntry& entry = m_entries[index].emplace(saved::DescribePainting(m_paths[index]));
    QTreeWidgetItem* item = m_items[index];
    SetDate(*item, entry.modified);
    if (!entry.Whole()) {
        // What is wrong in plain words on the row; the title, when it was read, beside it.
        const QString reason = QString::fromStdString(entry.Readable() ? entry.damage : entry.problem);
        item->setText(TitleColumn, (entry.Readable() ? "Damaged: " : "Cannot be read: ") + reason);
        QString tip = item->text(TitleColumn);
        if (entry.Readable())
            tip += "\n\nTitle: \"" + Stored(entry.title) + "\"\nPictoria cannot show, edit or copy this painting, "
                   "and the game may not show it either. Make it again, or move the file to the trash.";
        item->setToolTip(TitleColumn, Tip(tip));
        item->setForeground(TitleColumn, QColor(160, 0, 0));
        item->setText(PriceColumn, {});
        item->setData(PriceColumn, SortRole, -1);
        item->setIcon(PictureColumn, PictureIcon(Placeholder()));
        item->setToolTip(PictureColumn, item->toolTip(TitleColumn));
    } else {
        item->setText(TitleColumn, Stored(entry.title));
        // A description is the file's text, never markup.
        item->setToolTip(TitleColumn, Tip(Stored(WithoutCarriageReturns(entry.description))));
        // Reset explicitly, because a row read again after a change may have been drawn in red
        // before.
        item->setForeground(TitleColumn, m_list->palette().color(QPalette::Text));
        item->setText(PriceColumn, QChar(0xA7) + QString::number(entry.price));
        // The price sorts as a number, so 9 comes before 10.
        item->setData(PriceColumn, SortRole, entry.price);
        item->setIcon(PictureColumn, PictureIcon(entry.thumbnail ? ListPicture(*entry.thumbnail) : Placeholder()));
        item->setToolTip(PictureColumn, {});
    }
    // Only the current row's buttons and views depend on its entry.
    if (item == m_list->currentItem())
        UpdateActions();
}

// `row` counts rows as shown. A row that does not exist gives a null item, which leaves no current
// row.
void MyPaintingsDlg::Select(int row) { m_list->setCurrentItem(m_list->topLevelItem(row)); }

// Turns a shown row into the file's position in m_paths, or -1 for no such row.
int MyPaintingsDlg::IndexOfRow(int row) const
{
    const QTreeWidgetItem* item = m_list->topLevelItem(row);
    return item ? item->data(PictureColumn, IndexRole).toInt() : -1;
}

const std::optional<saved::PaintingEntry>& MyPaintingsDlg::Entry(int row) const
{
    // The row must exist: for a missing row, -1 converts to the largest size_t and at() throws
    // std::out_of_range.
    return m_entries.at(static_cast<std::size_t>(IndexOfRow(row)));
}

std::string MyPaintingsDlg::SelectedPath() const
{
    const int index = IndexOfRow(SelectedRow());
    return index < 0 ? std::string() : m_paths[index];
}

int MyPaintingsDlg::SelectedRow() const
{
    QTreeWidgetItem* item = m_list->currentItem();
    return item ? m_list->indexOfTopLevelItem(item) : -1;
}

const saved::PaintingEntry* MyPaintingsDlg::SelectedPainting() const
{
    const int index = IndexOfRow(SelectedRow());
    // Null both when nothing is selected and when the selected row's file is not read yet.
    if (index < 0 || !m_entries[index])
        return nullptr;
    return &*m_entries[index];
}

// Nothing is offered that would change a file that is not a readable object, and nothing that
// would edit or copy a damaged painting; the trash takes a damaged painting back.
void MyPaintingsDlg::UpdateActions()
{
    const saved::PaintingEntry* entry = SelectedPainting();
    const bool whole = entry && entry->Whole();
    m_edit->setEnabled(whole);
    m_duplicate->setEnabled(whole);
    // A damaged but readable painting may still go to the trash; an unreadable file may not.
    m_trash->setEnabled(entry && entry->Readable());
    // Any selected row can be shown in the file manager, read or not.
    m_show->setEnabled(SelectedRow() >= 0);
    ShowViews();
}

void MyPaintingsDlg::Tell(const std::string& text, bool refusal)
{
    platform::ShowMessage({this, text, kCaption,
                           refusal ? platform::MessageIcon::Error : platform::MessageIcon::Information,
                           platform::MessageButtons::Ok});
}

// --- The actions ---------------------------------------------------------------------------

// Only what the player changed is written: an untouched field keeps its bytes, and a text
// longer than the dialog keeps is not cut by opening and closing the dialog.
void MyPaintingsDlg::EditSelected()
{
    const saved::PaintingEntry* selected = SelectedPainting();
    if (!selected || !selected->Whole())
        return;
    // A copy, because Fill below rebuilds the entry in its slot. The original values are still
    // needed for the comparisons and the messages.
    const saved::PaintingEntry entry = *selected;
    painting::Catalog catalog{.title = entry.title, .price = entry.price, .description = entry.description};
    if (!EditCatalog(catalog, this, m_run))
        return;

    // The title is compared cut to the dialog's length. A longer stored title that comes back cut,
    // but otherwise as it was, is not written.
    const std::string title = entry.title.substr(0, painting::kTitleCharacters);
    const std::string description = WithoutCarriageReturns(catalog.description);
    // The returned description counts as cut when it is a strict prefix of the stored one and its
    // size, plus one per newline, plus one, reaches the limit. With a limit of 10, a stored
    // "abcdefghijkl" and a returned "abcdefghi" give 9 + 0 + 1 = 10, so nothing is written.
    const bool descriptionCut = entry.description.size() > description.size()
        && entry.description.compare(0, description.size(), description) == 0
        && description.size() + std::ranges::count(description, '\n') + 1 >= painting::kDescriptionCharacters;
    saved::CatalogChange wanted;
    if (catalog.price != entry.price)
        wanted.price = catalog.price;
    if (catalog.title != title)
        wanted.title = catalog.title;
    if (description != entry.description && !descriptionCut)
        wanted.description = catalog.description;
    const bool changing = wanted.price || wanted.title || wanted.description;
    // One change of the file: a refusal leaves every field as it was.
    const foundation::Done changed = changing ? saved::SetCatalog(entry.path, wanted) : foundation::Done();
    // The row is read from the file again, so it shows what is on disk now, whether the write went
    // through or not.
    Fill(static_cast<std::size_t>(IndexOfRow(SelectedRow())));
    // Our own change is not news when the window comes back to the front.
    m_state = StateOf(m_paths);
    if (changing && changed)
        foundation::WriteLogValue("Catalog values changed in:", entry.path.c_str());
    if (!changed)
        Tell("\"" + entry.fileName + "\" was not changed: " + changed.Reason(), true);
}

void MyPaintingsDlg::DuplicateSelected()
{
    const saved::PaintingEntry* selected = SelectedPainting();
    if (!selected || !selected->Whole())
        return;
    const saved::PaintingEntry entry = *selected;
    // Looks for a free name in the listed folder; empty means none was found.
    const std::string name = exporter::CopyFileName(m_folder, entry.fileName);
    if (name.empty()) {
        Tell("There is no free name for a copy of \"" + entry.fileName + "\" in its folder.", true);
        return;
    }
    // The copy goes beside the original, in its folder.
    const std::string destination = (fs::path(entry.path).parent_path() / name).string();
    if (foundation::Done copied = saved::ClonePainting(entry.path, destination, exporter::DrawObjectIdentifier);
        !copied) {
        Tell("\"" + entry.fileName + "\" was not copied: " + copied.Reason(), true);
        // Reloading keeps the original selected and shows whatever the failed copy left in the
        // folder.
        Reload(entry.path);
        return;
    }
    foundation::WriteLogValue("Painting copied to:", destination.c_str());
    // Reloading with the copy's path lists it and selects it.
    Reload(destination);
}

void MyPaintingsDlg::TrashSelected()
{
    const saved::PaintingEntry* selected = SelectedPainting();
    if (!selected || !selected->Readable())
        return;
    const saved::PaintingEntry entry = *selected;
    const std::string question = entry.title.empty()
        ? "Move \"" + entry.fileName + "\" to the trash?"
        : "Move \"" + Stored(entry.title).toStdString() + "\" (" + entry.fileName + ") to the trash?";
    const platform::MessageResult answer = platform::ShowMessage(
        {this, question, kCaption, platform::MessageIcon::Question, platform::MessageButtons::YesNo});
    // Any answer but Yes, closing the box included, leaves the file where it is.
    if (answer != platform::MessageResult::Yes)
        return;
    if (const foundation::Done trashed = MoveToTrash(entry.path); !trashed) {
        Tell("\"" + entry.fileName + "\" was not moved to the trash: " + trashed.Reason() + ".", true);
        Reload(entry.path);
        return;
    }
    foundation::WriteLogValue("Painting moved to the trash:", entry.path.c_str());
    // The row is taken before Reload re-sorts the list. Afterwards the same position, or the last
    // row, is selected: trashing row 4 of 5 leaves 4 rows and selects row 3.
    const int row = SelectedRow();
    Reload();
    if (Rows() > 0)
        Select(std::min(row, Rows() - 1));
}

void MyPaintingsDlg::ShowSelected()
{
    const std::string path = SelectedPath();
    if (path.empty())
        return;
    // A failure to open the file manager is reported with its reason.
    if (const foundation::Done shown = ShowInFileManager(path); !shown)
        Tell(shown.Reason(), true);
}

}  // namespace app

#include "moc_MyPaintingsDlg.cpp"

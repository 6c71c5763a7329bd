#include "app/MyPaintingsDlg.h"

#include "app/DialogLook.h"
#include "app/FileManager.h"
#include "app/WizardState.h"
#include "app/pages/SavePage.h"
#include "export/pipeline/ObjectCloner.h"
#include "foundation/RunLog.h"
#include "game/GameChoice.h"
#include "paintings/PaintingEdits.h"
#include "platform/settings/Settings.h"
#include "platform/ui/MessageBox.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTextDocument>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>

namespace app {

namespace fs = std::filesystem;

namespace {

constexpr char kSection[] = "My Paintings";
constexpr char kFolderKey[] = "Folder";
constexpr char kCaption[] = "My Paintings";
// Reading a file takes about a millisecond: a turn of the event loop reads this long at most.
constexpr int kReadMilliseconds = 30;

QString Stored(const std::string& text) { return QString::fromLatin1(text.data(), qsizetype(text.size())); }

std::string WithoutCarriageReturns(std::string text)
{
    std::erase(text, '\r');
    return text;
}

// The front view scaled into the list's square; small views grow by whole pixels.
QPixmap ListPicture(const paintings::Thumbnail& thumbnail)
{
    const QImage image(thumbnail.rgb.data(), thumbnail.width, thumbnail.height, thumbnail.width * 3,
                       QImage::Format_RGB888);
    const int size = MyPaintingsDlg::kPictureSize;
    const bool smaller = image.width() > size || image.height() > size;
    return QPixmap::fromImage(
        image.scaled(size, size, Qt::KeepAspectRatio, smaller ? Qt::SmoothTransformation : Qt::FastTransformation));
}

QPushButton* Button(const char* caption, const char* name, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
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
    const std::string remembered = platform::GetProfileString(kSection, kFolderKey, "");
    std::error_code error;
    if (!remembered.empty() && fs::is_directory(remembered, error))
        return remembered;
    return game::ChooseSaveFolder(game.Chosen(), UserFolders()).folder.string();
}

std::string CopyFileName(const std::string& folder, const std::string& fileName)
{
    std::string stem = fileName;
    if (stem.size() > 4
        && QString::fromStdString(stem.substr(stem.size() - 4)).compare(".iff", Qt::CaseInsensitive) == 0)
        stem.resize(stem.size() - 4);
    constexpr int kTries = 1000;
    for (int n = 1; n <= kTries; ++n) {
        const std::string name = stem + " copy" + (n > 1 ? " " + std::to_string(n) : std::string()) + ".iff";
        std::error_code error;
        if (!fs::exists(fs::path(folder) / name, error) && !error)
            return name;
    }
    return {};
}

MyPaintingsDlg::MyPaintingsDlg(std::string folder, DialogRunner run, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , m_folder(std::move(folder))
    , m_run(std::move(run))
    , m_folderLabel(new QLabel(this))
    , m_list(new QTreeWidget(this))
    , m_edit(Button("Edit...", "edit", this))
    , m_duplicate(Button("Duplicate", "duplicate", this))
    , m_trash(Button("Move to Trash", "trash", this))
    , m_show(Button("Show in File Manager", "show", this))
{
    ApplyDialogLook(*this, "Comic Sans MS", 8);
    setWindowTitle("My Paintings");

    auto* chooseFolder = Button("Folder...", "folder", this);
    auto* close = Button("Close", "close", this);
    m_folderLabel->setObjectName("folderLabel");
    m_folderLabel->setTextFormat(Qt::PlainText);
    m_folderLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);

    SetUpList(*m_list);

    auto* top = new QHBoxLayout;
    top->addWidget(m_folderLabel, 1);
    top->addWidget(chooseFolder);
    auto* actions = new QHBoxLayout;
    for (QPushButton* button : {m_edit, m_duplicate, m_trash, m_show})
        actions->addWidget(button);
    actions->addStretch(1);
    actions->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_list, 1);
    layout->addLayout(actions);
    resize(680, 460);

    connect(chooseFolder, &QPushButton::clicked, this, &MyPaintingsDlg::ChooseFolder);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_edit, &QPushButton::clicked, this, &MyPaintingsDlg::EditSelected);
    connect(m_duplicate, &QPushButton::clicked, this, &MyPaintingsDlg::DuplicateSelected);
    connect(m_trash, &QPushButton::clicked, this, &MyPaintingsDlg::TrashSelected);
    connect(m_show, &QPushButton::clicked, this, &MyPaintingsDlg::ShowSelected);
    connect(m_list, &QTreeWidget::currentItemChanged, this, &MyPaintingsDlg::UpdateActions);
    connect(m_list, &QTreeWidget::itemActivated, this, &MyPaintingsDlg::EditSelected);

    m_reader.setSingleShot(true);
    m_reader.setInterval(0);
    connect(&m_reader, &QTimer::timeout, this, &MyPaintingsDlg::ReadSome);
    Reload();
}

void MyPaintingsDlg::SetFolder(const std::string& folder)
{
    m_folder = folder;
    if (!platform::WriteProfileString(kSection, kFolderKey, folder))
        foundation::WriteLog("The folder of My Paintings could not be remembered.");
    Reload();
}

void MyPaintingsDlg::ChooseFolder()
{
    const QString folder =
        QFileDialog::getExistingDirectory(this, "Choose a folder of paintings", QString::fromStdString(m_folder));
    if (!folder.isEmpty())
        SetFolder(folder.toStdString());
}

// --- The rows ------------------------------------------------------------------------------

void MyPaintingsDlg::Reload(const std::string& selectPath)
{
    m_reader.stop();
    m_list->clear();
    m_paths = paintings::PaintingFiles(m_folder);
    m_entries.assign(m_paths.size(), std::nullopt);
    m_nextToRead = 0;
    m_folderLabel->setText(QString::fromStdString(m_folder));
    m_folderLabel->setToolTip(m_folderLabel->text());
    int selected = 0;
    for (std::size_t row = 0; row < m_paths.size(); ++row) {
        auto* item = new QTreeWidgetItem(m_list);
        item->setText(FileColumn, QString::fromStdString(fs::path(m_paths[row]).filename().string()));
        item->setText(TitleColumn, "Reading...");
        item->setTextAlignment(PriceColumn, Qt::AlignCenter);
        // Every row has room for its picture, read or not: the rows take the first row's height.
        item->setSizeHint(PictureColumn, QSize(kPictureSize, kPictureSize + 6));
        if (m_paths[row] == selectPath)
            selected = static_cast<int>(row);
    }
    if (!m_paths.empty())
        Select(selected);
    UpdateActions();
    m_reader.start();
}

void MyPaintingsDlg::ReadSome()
{
    QElapsedTimer clock;
    clock.start();
    while (m_nextToRead < m_paths.size() && clock.elapsed() < kReadMilliseconds)
        Fill(static_cast<int>(m_nextToRead++));
    if (m_nextToRead < m_paths.size())
        m_reader.start();
}

void MyPaintingsDlg::FinishReading()
{
    m_reader.stop();
    while (m_nextToRead < m_paths.size())
        Fill(static_cast<int>(m_nextToRead++));
}

void MyPaintingsDlg::Fill(int row)
{
    const paintings::PaintingEntry& entry = m_entries[row].emplace(paintings::DescribePainting(m_paths[row]));
    QTreeWidgetItem* item = m_list->topLevelItem(row);
    item->setText(DateColumn, QDateTime::fromSecsSinceEpoch(entry.modified).toString("yyyy-MM-dd HH:mm"));
    if (!entry.Readable()) {
        item->setText(TitleColumn, "Cannot be read: " + QString::fromStdString(entry.problem));
        item->setToolTip(TitleColumn, Qt::convertFromPlainText(item->text(TitleColumn)));
        item->setForeground(TitleColumn, QColor(160, 0, 0));
        item->setText(PriceColumn, {});
        item->setIcon(PictureColumn, {});
        item->setToolTip(PictureColumn, {});
    } else {
        item->setText(TitleColumn, Stored(entry.title));
        // A description is the file's text, never markup.
        item->setToolTip(TitleColumn, Qt::convertFromPlainText(Stored(WithoutCarriageReturns(entry.description))));
        item->setForeground(TitleColumn, m_list->palette().color(QPalette::Text));
        item->setText(PriceColumn, QChar(0xA7) + QString::number(entry.price));
        item->setIcon(PictureColumn, entry.thumbnail ? QIcon(ListPicture(*entry.thumbnail)) : QIcon());
        // Why there is no picture, where it would be.
        item->setToolTip(PictureColumn,
                         entry.thumbnailProblem.empty()
                             ? QString()
                             : Qt::convertFromPlainText(QString::fromStdString(entry.thumbnailProblem)));
    }
    if (row == SelectedRow())
        UpdateActions();
}

void MyPaintingsDlg::Select(int row) { m_list->setCurrentItem(m_list->topLevelItem(row)); }

int MyPaintingsDlg::SelectedRow() const
{
    QTreeWidgetItem* item = m_list->currentItem();
    return item ? m_list->indexOfTopLevelItem(item) : -1;
}

const paintings::PaintingEntry* MyPaintingsDlg::SelectedPainting() const
{
    const int row = SelectedRow();
    if (row < 0 || row >= Rows() || !m_entries[row])
        return nullptr;
    return &*m_entries[row];
}

// Nothing is offered that would change a file that is not a readable object.
void MyPaintingsDlg::UpdateActions()
{
    const paintings::PaintingEntry* entry = SelectedPainting();
    const bool changeable = entry && entry->Readable();
    m_edit->setEnabled(changeable);
    m_duplicate->setEnabled(changeable);
    m_trash->setEnabled(changeable);
    m_show->setEnabled(SelectedRow() >= 0);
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
    const paintings::PaintingEntry* selected = SelectedPainting();
    if (!selected || !selected->Readable())
        return;
    const paintings::PaintingEntry entry = *selected;
    painting::PaintingSpec catalog = painting::kDefaultPainting;
    catalog.title = entry.title;
    catalog.description = entry.description;
    catalog.price = entry.price;
    if (!EditCatalog(catalog, this, m_run))
        return;

    const std::string title = entry.title.substr(0, painting::kTitleCharacters);
    const std::string description = WithoutCarriageReturns(catalog.description);
    const bool descriptionCut = entry.description.size() > description.size()
        && entry.description.compare(0, description.size(), description) == 0
        && description.size() + std::ranges::count(description, '\n') + 1 >= painting::kDescriptionCharacters;
    paintings::CatalogChange wanted;
    if (catalog.price != entry.price)
        wanted.price = catalog.price;
    if (catalog.title != title)
        wanted.title = catalog.title;
    if (description != entry.description && !descriptionCut)
        wanted.description = catalog.description;
    const bool changing = wanted.price || wanted.title || wanted.description;
    // One change of the file: a refusal leaves every field as it was.
    const paintings::Refusal refused = changing ? paintings::SetCatalog(entry.path, wanted) : std::nullopt;
    const bool changed = changing && !refused;
    Fill(SelectedRow());
    if (changed)
        foundation::WriteLogValue("Catalog values changed in:", entry.path.c_str());
    if (refused)
        Tell("\"" + entry.fileName + "\" was not changed: " + *refused, true);
}

void MyPaintingsDlg::DuplicateSelected()
{
    const paintings::PaintingEntry* selected = SelectedPainting();
    if (!selected || !selected->Readable())
        return;
    const paintings::PaintingEntry entry = *selected;
    const std::string name = CopyFileName(m_folder, entry.fileName);
    if (name.empty()) {
        Tell("There is no free name for a copy of \"" + entry.fileName + "\" in its folder.", true);
        return;
    }
    const std::string destination = (fs::path(entry.path).parent_path() / name).string();
    if (paintings::Refusal refused =
            paintings::ClonePainting(entry.path, destination, exporter::DrawObjectIdentifier)) {
        Tell("\"" + entry.fileName + "\" was not copied: " + *refused, true);
        Reload(entry.path);
        return;
    }
    foundation::WriteLogValue("Painting copied to:", destination.c_str());
    Reload(destination);
}

void MyPaintingsDlg::TrashSelected()
{
    const paintings::PaintingEntry* selected = SelectedPainting();
    if (!selected || !selected->Readable())
        return;
    const paintings::PaintingEntry entry = *selected;
    const std::string question =
        "Move \"" + Stored(entry.title).toStdString() + "\" (" + entry.fileName + ") to the trash?";
    const platform::MessageResult answer = platform::ShowMessage(
        {this, question, kCaption, platform::MessageIcon::Question, platform::MessageButtons::YesNo});
    if (answer != platform::MessageResult::Yes)
        return;
    QFile file(QString::fromStdString(entry.path));
    if (!file.moveToTrash()) {
        Tell("\"" + entry.fileName + "\" was not moved to the trash: " + file.errorString().toStdString()
                 + ". The desktop may have no trash for this folder; the file is left where it is.",
             true);
        Reload(entry.path);
        return;
    }
    foundation::WriteLogValue("Painting moved to the trash:", entry.path.c_str());
    const int row = SelectedRow();
    Reload();
    if (Rows() > 0)
        Select(std::min(row, Rows() - 1));
}

void MyPaintingsDlg::ShowSelected()
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    if (!ShowInFileManager(m_paths[row]))
        Tell("The file manager could not be opened for \"" + fs::path(m_paths[row]).filename().string() + "\".", true);
}

}  // namespace app

#include "moc_MyPaintingsDlg.cpp"

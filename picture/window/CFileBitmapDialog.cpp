/*
 * Runs Qt's non-native open dialog with a fixed preview frame beside the file list, showing the
 * selected file as a thumbnail. Each selection change shows the placeholder, records the path as
 * wanted and starts a worker-thread decode through LoadPreviewPicture only when none is running.
 * At most one decode is in flight: when it finishes, Decoded either starts the latest wanted path
 * or paints the result. Accepting a file clears the wanted path, so a result still arriving is
 * dropped.
 */
#include "picture/window/CFileBitmapDialog.h"

#include "picture/PictureFormat.h"
#include "platform/resources/Resources.h"
#include "screen/SurfaceLoading.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QTreeView>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace picture {

std::optional<QSize> PreviewThumbnailSize(int width, int height)
{
    // A picture within 220 by 259 needs no thumbnail; otherwise the wider side is scaled to 220,
    // e.g. 440×200 gives 220×100 and 100×300 gives 73×220.
    if (width <= kPreviewWidth && height <= kPreviewHeight)
        return std::nullopt;
    if (width > height)
        return QSize(kPreviewWidth, int(double(height) / double(width) * kPreviewWidth));
    return QSize(int(double(width) / double(height) * kPreviewWidth), kPreviewWidth);
}

QStringList NameFiltersFromText(const std::string& filterText)
{
    QStringList parts = QString::fromStdString(filterText).split('|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString name = parts[i].trimmed();
        if (name.isEmpty())
            break;
        QStringList patterns;
        for (const QString& pattern : parts[i + 1].split(';', Qt::SkipEmptyParts))
            if (!pattern.trimmed().isEmpty())
                patterns << pattern.trimmed();
        // Only a parenthesis after the first character counts, so a name that starts with '(' is
        // kept whole.
        if (qsizetype open = name.lastIndexOf('('); open > 0 && name.endsWith(')'))
            name = name.left(open).trimmed();
        filters << name + " (" + patterns.join(' ') + ")";
    }
    return filters;
}

QImage LoadBitmapFile(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return {};
    return screen::ReadBitmapFile(path.toStdString());
}

QImage LoadPreviewPicture(const QString& path)
{
    // Decoded small where the format can: a thumbnail needs no more than twice its pixels,
    // and a camera's JPEG at an eighth of its size takes a few milliseconds.
    constexpr int64_t kPreviewPixels = 2 * int64_t(kPreviewWidth) * kPreviewHeight;
    PictureResult<Picture> picture = LoadPictureFile(path.toStdString(), {}, kPreviewPixels);
    // A file that fails to load gives a null image, and Decoded then leaves the placeholder
    // showing.
    return picture ? picture->image : QImage();
}

QImage EmptyPreview()
{
    QImage preview = platform::ResourceImage("Preview");
    if (!preview.isNull())
        return preview.convertToFormat(QImage::Format_RGB32);
    // Without the program's resources, a plain canvas of the same size.
    QImage plain(kPreviewWidth, kPreviewHeight, QImage::Format_RGB32);
    plain.fill(QColor(192, 192, 192));
    return plain;
}

CFileBitmapDialog::CFileBitmapDialog(QWidget* parent, const std::string& filterText)
    : QFileDialog(parent)
{
    setOption(QFileDialog::DontUseNativeDialog, true);
    setAcceptMode(QFileDialog::AcceptOpen);
    setFileMode(QFileDialog::ExistingFile);
    setNameFilters(NameFiltersFromText(filterText));
    setWindowTitle(tr("Open"));

    // The box keeps the preview's size; the picture box inside sizes itself to its image.
    auto* frame = new QWidget(this);
    frame->setFixedSize(kPreviewWidth, kPreviewHeight);
    m_previewBox = new QLabel(frame);
    m_previewBox->setObjectName("PreviewBox");
    // The frame takes a new column spanning every row of the dialog's grid; if the layout is not a
    // grid, the frame is not placed in it.
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->addWidget(frame, 0, grid->columnCount(), grid->rowCount(), 1, Qt::AlignTop);
    // Room for the file list's name and size columns beside the preview.
    resize(std::max(sizeHint().width(), 780), sizeHint().height());
    // The name column takes the spare width and the other columns fit their contents.
    if (auto* details = findChild<QTreeView*>()) {
        details->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
        details->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    }

    m_decoding = new QFutureWatcher<QImage>(this);
    // The watcher belongs to the dialog, so Decoded runs on the interface thread.
    connect(m_decoding, &QFutureWatcher<QImage>::finished, this, &CFileBitmapDialog::Decoded);
    connect(this, &QFileDialog::currentChanged, this,
            [this](const QString& path) { PreviewHook(PreviewMessage::SelectionChanged, path); });
    connect(this, &QFileDialog::accepted, this, [this] { PreviewHook(PreviewMessage::FileAccepted); });
    PreviewHook(PreviewMessage::InitDialog);
}

void CFileBitmapDialog::ShowPreview()
{
    if (m_shownPreview.isNull()) {
        m_previewBox->clear();
        return;
    }
    m_previewBox->setPixmap(QPixmap::fromImage(m_shownPreview));
    m_previewBox->setFixedSize(m_shownPreview.size());
}

int CFileBitmapDialog::PreviewHook(PreviewMessage message, const QString& selection)
{
    switch (message) {
    case PreviewMessage::InitDialog:
        m_shownPreview = EmptyPreview();
        ShowPreview();
        break;
    case PreviewMessage::SelectionChanged:
        m_shownPreview = EmptyPreview();
        ShowPreview();
        // The path is always recorded, even while another decode runs, so Decoded can pick up the
        // latest selection.
        m_wanted = selection;
        if (!m_decoding->isRunning())
            StartDecode(selection);
        break;
    case PreviewMessage::FileAccepted:
        // An empty wanted path makes Decoded ignore a result that arrives after acceptance.
        m_wanted.clear();
        m_shownPreview = QImage();
        ShowPreview();
        break;
    case PreviewMessage::Other: break;
    }
    return 0;
}

void CFileBitmapDialog::StartDecode(const QString& path)
{
    // This records which path the running future decodes, so Decoded can tell whether the
    // selection has moved on.
    m_decodingPath = path;
    m_decoding->setFuture(QtConcurrent::run(LoadPreviewPicture, path));
}

void CFileBitmapDialog::Decoded()
{
    if (m_wanted.isEmpty())
        return;
    // For example, if A is decoding while B and then C are selected, m_wanted is C when A
    // finishes: A's image is dropped, C starts, and B is never decoded.
    if (m_wanted != m_decodingPath) {
        StartDecode(m_wanted);
        return;
    }
    m_wanted.clear();
    const QImage file = m_decoding->result();
    if (file.isNull())
        return;
    if (auto thumbnail = PreviewThumbnailSize(file.width(), file.height())) {
        // A short or narrow thumbnail must not leave half of the placeholder showing.
        m_shownPreview.fill(m_shownPreview.pixel(0, 0));
        QPainter painter(&m_shownPreview);
        painter.drawImage(QRect(QPoint(0, 0), *thumbnail), file);
    } else {
        // A picture that fits replaces the placeholder, and ShowPreview sizes the box to it.
        m_shownPreview = file;
    }
    ShowPreview();
}

}  // namespace picture

#include "moc_CFileBitmapDialog.cpp"

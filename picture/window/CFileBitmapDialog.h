#pragma once

#include <QFileDialog>
#include <QFutureWatcher>
#include <QImage>
#include <QSize>
#include <QStringList>

#include <optional>
#include <string>

class QLabel;

// The picture file dialog: Qt's own (non-native) open dialog with a preview box to the
// right of the file list, showing the selected picture as a thumbnail.

namespace picture {

constexpr int kPreviewWidth = 220;
constexpr int kPreviewHeight = 259;

// A bitmap wider than 220 or taller than 259 is shown shrunk into the preview's top-left
// corner at this size; empty when it fits and is shown at its own size.
std::optional<QSize> PreviewThumbnailSize(int width, int height);

// "Name|patterns||" filter text (patterns separated by ';') as Qt name filters. Qt reads
// the patterns from the parentheses, so a name's own parenthesised part is replaced by them.
QStringList NameFiltersFromText(const std::string& filterText);

// Bitmap files only: anything else (a JPEG, a folder) gives a null image.
QImage LoadBitmapFile(const QString& path);

// What the preview shows of a file: any picture the loader takes, upright, decoded small
// where its format allows (a JPEG through the codec library, found as the loader finds it).
QImage LoadPreviewPicture(const QString& path);

// The empty preview picture, 220 by 259.
QImage EmptyPreview();

enum class PreviewMessage { InitDialog, SelectionChanged, FileAccepted, Other };

class CFileBitmapDialog : public QFileDialog {
    Q_OBJECT
public:
    CFileBitmapDialog(QWidget* parent, const std::string& filterText);

    // The preview box's behaviour; always 0.
    int PreviewHook(PreviewMessage message, const QString& selection = {});

    // The picture box (control 1022) and what it shows.
    QLabel* PreviewBox() const { return m_previewBox; }
    const QImage& ShownPreview() const { return m_shownPreview; }
    // Whether the selection's picture is still being decoded (the empty preview shows).
    bool PreviewPending() const { return !m_wanted.isEmpty(); }

private:
    void ShowPreview();
    void StartDecode(const QString& path);
    void Decoded();

    QLabel* m_previewBox = nullptr;
    QImage m_shownPreview;
    // Pictures are decoded off the interface thread, one at a time: a phone's HEIC takes
    // seconds. Only the latest selection is decoded next; the others are passed over.
    QFutureWatcher<QImage>* m_decoding = nullptr;
    QString m_decodingPath;
    QString m_wanted;
};

}  // namespace picture

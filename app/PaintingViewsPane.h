#pragma once

#include <QImage>
#include <QWidget>

#include <cstdint>
#include <string>

class QLabel;
class QScrollArea;

namespace app {

// My Paintings' pane beside the list: the selected painting's twelve views as the game shows
// them (four directions by three zooms, each with its depth), made by the same sheet as
// `pictoria-cli preview`. Shrunk to the pane's width, never enlarged.
class PaintingViewsPane : public QWidget {
    Q_OBJECT

public:
    explicit PaintingViewsPane(QWidget* parent = nullptr);

    // The painting at `path`, read again only when its file changed since it was shown (`modified`
    // as the list has it); an empty path shows `why` in place of the views.
    void ShowPainting(const std::string& path, std::int64_t modified);
    void ShowNothing(const QString& why);

    // What shows: the sheet, or a null image and the words in its place.
    const QImage& Sheet() const { return m_sheet; }
    QString Words() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Fit();

    std::string m_path;
    std::int64_t m_modified = 0;
    QImage m_sheet;
    QLabel* m_heading;
    QScrollArea* m_scroll;
    QLabel* m_picture;
};

}  // namespace app

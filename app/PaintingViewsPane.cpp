/*
 * Shows one painting's view sheet in a scrolled label. ShowPainting reads the sheet through
 * saved::PaintingViewSheet and keeps it with the path and modified time it came from. Fit turns
 * that full-size image into the pixmap the label shows, and runs again on every resize.
 * ShowNothing drops the sheet and puts words in the label instead, so Sheet and Words tell which
 * of the two is showing.
 */
#include "app/PaintingViewsPane.h"

#include "saved/ViewSheet.h"

#include <QLabel>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace app {

PaintingViewsPane::PaintingViewsPane(QWidget* parent)
    : QWidget(parent)
    , m_heading(new QLabel("As the game shows it", this))
    , m_scroll(new QScrollArea(this))
    , m_picture(new QLabel)
{
    setObjectName("views");
    m_picture->setObjectName("viewSheet");
    m_picture->setAlignment(Qt::AlignCenter);
    m_picture->setWordWrap(true);
    m_picture->setMargin(12);
    m_scroll->setWidget(m_picture);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_heading->setToolTip("Four directions, each at full, half and quarter size, with its depth as grey beside it");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_heading);
    layout->addWidget(m_scroll, 1);
}

void PaintingViewsPane::ShowPainting(const std::string& path, std::int64_t modified)
{
    // The held sheet is reused only when the path, the time and a non-null sheet all match. After
    // ShowNothing clears m_path and the sheet, the same painting is read again.
    if (path == m_path && modified == m_modified && !m_sheet.isNull())
        return;
    const foundation::Refusable<QImage> sheet = saved::PaintingViewSheet(path);
    // ShowNothing also clears the path, so a painting that was refused is tried again on the next
    // call.
    if (!sheet) {
        ShowNothing(QString::fromStdString("No views to show: " + sheet.Reason()));
        return;
    }
    m_path = path;
    m_modified = modified;
    // The full-size image is kept, not the scaled one, so widening the pane later can show more
    // pixels again.
    m_sheet = *sheet;
    Fit();
}

void PaintingViewsPane::ShowNothing(const QString& why)
{
    m_path.clear();
    m_sheet = QImage();
    m_picture->setPixmap({});
    m_picture->setText(why);
}

// A QLabel given a pixmap drops its text, so the words are returned only while no sheet is held.
QString PaintingViewsPane::Words() const { return m_sheet.isNull() ? m_picture->text() : QString(); }

void PaintingViewsPane::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Fit();
}

// Shrunk smoothly to the width there is; a sheet narrower than the pane keeps its pixels.
void PaintingViewsPane::Fit()
{
    if (m_sheet.isNull())
        return;
    // Take a viewport 600 wide: less 2 × 12 of margin leaves 576. A 1000-wide sheet is shrunk to
    // 576 wide, and a 500-wide one is shown as it is. A room of zero or less, before the pane is
    // laid out, leaves the sheet unscaled.
    const int room = m_scroll->viewport()->width() - 2 * m_picture->margin();
    const QImage shown = room > 0 && m_sheet.width() > room
        ? m_sheet.scaledToWidth(room, Qt::SmoothTransformation)
        : m_sheet;
    m_picture->setPixmap(QPixmap::fromImage(shown));
}

}  // namespace app

#include "moc_PaintingViewsPane.cpp"

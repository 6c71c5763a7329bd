#include "picture/window/CJPEGProgress.h"

#include <QApplication>
#include <QFont>

#include <QLabel>
#include <QPalette>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>
#include <cstdint>

namespace picture {

namespace {

// Dialog units of an 8-point dialog font: a quarter of the average character width (6
// pixels) across, an eighth of the character height (13 pixels) down.
int AcrossUnits(int units) { return units * 6 / 4; }
int DownUnits(int units) { return units * 13 / 8; }

QRect UnitRect(int x, int y, int width, int height)
{
    return {AcrossUnits(x), DownUnits(y), AcrossUnits(width), DownUnits(height)};
}

}  // namespace

CJPEGProgress::CJPEGProgress(QWidget* parent)
    : QDialog(parent)
{
    setObjectName("CJPEGProgress");
    setWindowTitle("Loading JPEG");
    setModal(false);
    setFont(QFont("Comic Sans MS", 8));
    // Taller than the template by the Cancel button's row.
    setFixedSize(AcrossUnits(187), DownUnits(68));
    // The wizard's dialogs are dark blue with white text.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0, 80, 143));
    palette.setColor(QPalette::WindowText, Qt::white);
    setPalette(palette);
    setAutoFillBackground(true);

    m_message = new QLabel("Message", this);
    m_message->setObjectName("1064");
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setGeometry(UnitRect(9, 7, 171, 16));

    m_bar = new QProgressBar(this);
    m_bar->setObjectName("1065");
    m_bar->setGeometry(UnitRect(7, 30, 173, 14));
    m_bar->setTextVisible(false);

    m_cancel = new QPushButton("Cancel", this);
    m_cancel->setObjectName("2");
    m_cancel->setGeometry(UnitRect(68, 49, 50, 14));
    m_cancel->setPalette(QApplication::palette());
    connect(m_cancel, &QPushButton::clicked, this, &CJPEGProgress::reject);
}

void CJPEGProgress::OfferCancel(bool offered) { m_cancel->setEnabled(offered); }

void CJPEGProgress::reject()
{
    if (!m_cancel->isEnabled() || m_cancelled)
        return;
    m_cancelled = true;
    QDialog::reject();
    emit cancelled();
}

void CJPEGProgress::SetMessage(const QString& text) { m_message->setText(text); }

void CJPEGProgress::SetRange(int maximum)
{
    // A range of 0 to 0 would turn the bar into a busy indicator.
    m_maximum = std::max(maximum, 1);
    m_value = 0;
    m_bar->setRange(0, m_maximum);
    m_bar->setValue(0);
}

void CJPEGProgress::SetBusy()
{
    m_value = 0;
    m_bar->setRange(0, 0);
}

void CJPEGProgress::Advance(int steps)
{
    m_value = std::min<int64_t>(m_maximum, m_value + steps);
    // The bar repaints synchronously whenever it is set; a hundred updates look the same
    // as millions and keep the copy fast.
    if (m_value == m_maximum || (m_value - m_bar->value()) * 100 >= m_maximum)
        m_bar->setValue(int(m_value));
}

}  // namespace picture

#include "moc_CJPEGProgress.cpp"

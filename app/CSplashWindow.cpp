/*
 * Shows one resource picture in a fixed 640 by 480 frameless dialog that accepts itself either
 * when a single-shot timer fires after kShowMilliseconds or when the left button is released over
 * it, so both ways end with the same accepted result. The picture label lets mouse events through
 * to the window so that the click reaches mouseReleaseEvent. While minimized, the window paints
 * its icon, centred, instead of the dialog.
 */
#include "app/CSplashWindow.h"

#include "app/DialogLook.h"
#include "foundation/RunLog.h"
#include "platform/resources/Resources.h"

#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr int kPictureControl = 1061;
}

CSplashWindow::CSplashWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_timer(this)
{
    app::ApplyDialogLook(*this, "MS Sans Serif", 8);
    setFixedSize(640, 480);
    setWindowTitle("Pictoria");
    const QImage icon = platform::ResourceImage(128);
    // A missing icon resource only leaves the default window icon in place.
    if (!icon.isNull())
        setWindowIcon(QIcon(QPixmap::fromImage(icon)));

    auto* picture = new QLabel(this);
    picture->setObjectName(QString::number(kPictureControl));
    picture->setPixmap(QPixmap::fromImage(platform::ResourceImage(267)));
    picture->setGeometry(0, 0, 640, 480);
    // Clicks on the picture are the window's clicks.
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_timer.setObjectName(QString::number(kTimerId));
    m_timer.setSingleShot(true);
    m_timer.setInterval(kShowMilliseconds);
    // Single shot, so the timer accepts at most once; a click before it fires accepts first.
    connect(&m_timer, &QTimer::timeout, this, &QDialog::accept);
    m_timer.start();
}

void CSplashWindow::mouseReleaseEvent(QMouseEvent* event)
{
    // Other buttons are ignored, so only a left release skips the picture.
    if (event->button() != Qt::LeftButton)
        return;
    foundation::WriteLog("Splash screen was skipped by user.");
    accept();
}

void CSplashWindow::paintEvent(QPaintEvent* event)
{
    if (!isMinimized()) {
        QDialog::paintEvent(event);
        return;
    }
    QPainter painter(this);
    // The icon is asked for at 32 by 32, and its actual size is used to centre it.
    const QPixmap icon = windowIcon().pixmap(32, 32);
    painter.drawPixmap((width() - icon.width()) / 2, (height() - icon.height()) / 2, icon);
}

#include "moc_CSplashWindow.cpp"

/*
 * Finds the monitor holding the window, picks the matching screen, and builds or tears down the
 * window's display: a scene plus a presenter.
 */
#include "render/window/DisplayDevice.h"

#include "platform/ui/Presenter.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

namespace render {

int FindWindowMonitor(QWidget* window, std::string* name, MonitorRect* rect)
{
    const auto screens = QGuiApplication::screens();
    // With one screen or none, the rect is the primary screen's size at 0,0, or all zero when
    // there is no primary screen.
    if (screens.size() <= 1) {
        QScreen* screen = QGuiApplication::primaryScreen();
        QRect whole = screen ? screen->geometry() : QRect();
        if (rect)
            *rect = {0, 0, whole.width(), whole.height()};
        if (name)
            *name = "DISPLAY";
        return -1;
    }
    QRect client;
    if (window)
        client = QRect(window->mapToGlobal(QPoint(0, 0)), window->size());
    int found = 0;
    for (int i = 0; i < screens.size(); ++i)
        if (screens[i]->geometry().intersects(client)) {
            // A second intersecting screen sets -1 and stops the loop; the next check turns that
            // into 0, the same as no screen at all.
            if (found != 0) {
                found = -1;  // several
                break;
            }
            found = i + 1;
        }
    if (found <= 0) {
        if (rect)
            *rect = {};
        if (name)
            name->clear();
        return 0;
    }
    QRect g = screens[found - 1]->geometry();
    if (rect)
        *rect = {g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
    if (name)
        *name = screens[found - 1]->name().toStdString();
    return found;
}

QScreen* CreateDirectDrawForWindow(QWidget* window)
{
    std::string name;
    if (QGuiApplication::screens().size() <= 1 || FindWindowMonitor(window, &name, nullptr) == 0)
        return QGuiApplication::primaryScreen();
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->name().compare(QString::fromStdString(name), Qt::CaseInsensitive) == 0)
            return screen;
    // Returns null when no screen has the monitor's name, and CreateDisplayDevice then returns
    // false.
    return nullptr;
}

bool CreateDisplayDevice(DisplayContext& display, QWidget* window, int width, int height, QColor letterbox)
{
    display.window = window;
    display.width = width;
    display.height = height;

    FindWindowMonitor(window, &display.monitorName, &display.monitorRect);
    display.originX = display.monitorRect.left;
    display.originY = display.monitorRect.top;
    display.screen = CreateDirectDrawForWindow(window);
    // The window, size and monitor stay recorded even when this returns false without a scene.
    if (!display.screen || width <= 0 || height <= 0)
        return false;

    // Assigning here destroys any earlier scene.
    display.scene = std::make_unique<Scene>(width, height);
    if (window) {
        // The old presenter is deleted before its replacement is made. Without a window no
        // presenter is made, and any earlier one stays.
        delete display.presenter;
        display.presenter = new platform::Presenter(window, width, height, letterbox);
    }
    display.displayReady = true;
    return true;
}

void ReleaseDisplayDevice(DisplayContext& display)
{
    display.scene.reset();
    delete display.presenter;
    display.presenter = nullptr;
    display.window = nullptr;
    display.screen = nullptr;
    display.displayReady = false;
}

}  // namespace render

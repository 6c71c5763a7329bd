/*
 * Builds a modeless help dialog that shows a readme's HTML in a text browser and deletes itself
 * when closed. ShowReadmeWindow looks for an owner's existing window before making a new one, so
 * repeated Help requests raise the same window. The constructor reads the file once, then sets up
 * the browser's palette and search path.
 */
#include "app/ReadmeWindow.h"

#include "app/DialogColours.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace app {

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 520;

// Reads the whole file as UTF-8. A file that cannot be opened gives a one-paragraph notice naming
// it, escaped so the name cannot turn into markup.
QString ReadmeText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<p>The readme file " + QFileInfo(path).fileName().toHtmlEscaped()
            + " is missing from the program folder.</p>";
    return QString::fromUtf8(file.readAll());
}

}  // namespace

ReadmeWindow::ReadmeWindow(QWidget* owner, const std::string& htmlPath)
    : QDialog(owner)
{
    setObjectName("ReadmeWindow");
    setWindowTitle("Pictoria Help");
    setAttribute(Qt::WA_DeleteOnClose);
    ApplyDialogColours(*this);

    QString path = QString::fromStdString(htmlPath);
    // Backslashes become slashes before QFileInfo takes the folder. The search path then lets
    // relative images and links in the readme resolve against the readme's own folder.
    path.replace('\\', '/');
    m_browser = new QTextBrowser(this);
    m_browser->setOpenExternalLinks(true);
    m_browser->setFrameShape(QFrame::NoFrame);
    // The page's own blue, so the text reads white on the dialog colour.
    QPalette palette = m_browser->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    palette.setColor(QPalette::Text, Qt::white);
    palette.setColor(QPalette::Link, QColor(255, 215, 122));
    m_browser->setPalette(palette);
    m_browser->setSearchPaths({QFileInfo(path).absolutePath()});
    m_browser->setHtml(ReadmeText(path));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_browser);
    layout->addWidget(buttons);
    resize(kWidth, kHeight);
}

ReadmeWindow& ShowReadmeWindow(QWidget* owner, const std::string& htmlPath)
{
    // Only a direct child counts. A closed window has deleted itself, so the next call builds a
    // fresh one, which reads the file again.
    ReadmeWindow* window = owner ? owner->findChild<ReadmeWindow*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    if (!window)
        window = new ReadmeWindow(owner, htmlPath);
    window->show();
    window->raise();
    window->activateWindow();
    return *window;
}

}  // namespace app

#include "moc_ReadmeWindow.cpp"

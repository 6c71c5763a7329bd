#pragma once

#include <QDialog>

#include <string>

class QTextBrowser;

namespace app {

// The readme shown in a window of our own when the desktop has nothing to open it with:
// rich text, scrollable, in the dialog colours. Modeless, so the wizard stays usable beside it.
class ReadmeWindow : public QDialog {
    Q_OBJECT
public:
    ReadmeWindow(QWidget* owner, const std::string& htmlPath);

    QTextBrowser* Browser() const { return m_browser; }

private:
    QTextBrowser* m_browser = nullptr;
};

// Shows the readme in the owner's readme window, opening one if it has none yet.
ReadmeWindow& ShowReadmeWindow(QWidget* owner, const std::string& htmlPath);

}  // namespace app

#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QDialog>

class QMovie;

// Version, credits and the painting brush's little animation; HELP opens the readme.
class CAboutDlg : public QDialog {
    Q_OBJECT

public:
    static constexpr int kAnimationControl = 1024;
    static constexpr int kHelpButton = 1063;

    // The readme Help opens is in `programFolder`.
    explicit CAboutDlg(std::string programFolder, QWidget* parent = nullptr);
    ~CAboutDlg() override;

    // Whether the animation resource opened and plays.
    bool AnimationPlaying() const;

public slots:
    void accept() override;

private:
    void OnHelp();

    std::string m_programFolder;
    QByteArray m_animationBytes;
    QBuffer m_animationReader;
    QMovie* m_animation = nullptr;
};

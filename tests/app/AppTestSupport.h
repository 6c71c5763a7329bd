/*
 * Gives each test a fresh temporary folder that is also the current folder. The XDG settings
 * variables point at that folder's own config and machine subfolders, so settings written during a
 * test land there. The log helpers read PICT_Log.txt from that folder.
 */
#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Every test runs in a fresh program folder with settings folders of its own.
class ProgramFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // If the temporary folder could not be made, the test stops here, before the current
        // folder or the environment is changed.
        ASSERT_TRUE(m_dir.isValid());
        m_previous = QDir::currentPath();
        QDir(m_dir.path()).mkpath("config");
        QDir(m_dir.path()).mkpath("machine");
        qputenv("XDG_CONFIG_HOME", (m_dir.path() + "/config").toLocal8Bit());
        qputenv("XDG_CONFIG_DIRS", (m_dir.path() + "/machine").toLocal8Bit());
        QDir::setCurrent(m_dir.path());
    }

    void TearDown() override { QDir::setCurrent(m_previous); }

    QString Path(const QString& name) const { return m_dir.path() + "/" + name; }

    QByteArray LogBytes() const
    {
        QFile file(Path("PICT_Log.txt"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    std::vector<std::string> LogLines() const
    {
        std::vector<std::string> lines;
        // A missing log yields no lines, and empty lines are dropped. A trailing carriage return
        // is cut, so "a\r\nb\r\n" gives {"a", "b"}.
        for (const QByteArray& line : LogBytes().split('\n'))
            if (!line.isEmpty())
                lines.push_back(line.chopped(line.endsWith('\r') ? 1 : 0).toStdString());
        return lines;
    }

    QTemporaryDir m_dir;
    QString m_previous;
};

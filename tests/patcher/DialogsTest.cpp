/*
 * Drives the patcher's real Qt dialogs. Each test gets a temporary root holding "new" and
 * "installed" folders and the PatchPlaces built from them. MessageAnswerer polls for modal message
 * boxes, records what each said, and presses its button, so flows that open a message can run to
 * the end without a person. The tests cover patching through OK, the first page when there is
 * nothing to patch, how the folder is named on that page, closing without patching, and the window
 * menu's About box. The bundled button bitmaps and click sound are checked as well.
 */
#include <functional>

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "Artwork.h"
#include "CMessageDlg.h"
#include "CPatcherDlg.h"
#include "CProgressDlg.h"
#include "ClickSound.h"
#include "TestSupport.h"

namespace {

// What a message box showed, and whether a progress dialog was visible when it appeared.
struct SeenMessage {
    QString title;
    QString text;
    bool progressVisible = false;
};

// Answers every message box that opens with its OK button, noting what it said.
class MessageAnswerer {
public:
    MessageAnswerer()
    {
        // While a modal message is open, the click that opened it has not returned. The timer,
        // firing every 20 ms inside the running event loop, is what answers it.
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Answer(); });
        m_timer.start(20);
    }
    std::vector<SeenMessage> seen;

private:
    void Answer()
    {
        auto* message = qobject_cast<CMessageDlg*>(QApplication::activeModalWidget());
        // A box already pressed can still be active on the next tick, and m_answered stops it
        // being recorded and clicked twice.
        if (!message || !message->isVisible() || m_answered.contains(message))
            return;
        m_answered.append(message);
        bool progressVisible = false;
        // Lets a test check that progress was closed before the final message appeared.
        for (QWidget* widget : QApplication::topLevelWidgets())
            progressVisible |= qobject_cast<CProgressDlg*>(widget) && widget->isVisible();
        seen.push_back({message->windowTitle(), message->Message(), progressVisible});
        // The first push button found is taken as OK.
        auto* ok = message->findChild<QPushButton*>();
        ASSERT_NE(ok, nullptr);
        QTest::mouseClick(ok, Qt::LeftButton);
    }
    QTimer m_timer;
    QList<QObject*> m_answered;
};

class PatcherDialogTest : public ::testing::Test {
protected:
    // Every widget in the suite needs the application object, so it is made once before the tests.
    static void SetUpTestSuite() { EnsureApplication(); }

    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        QDir(root.path()).mkpath(QStringLiteral("new"));
        QDir(root.path()).mkpath(QStringLiteral("installed"));
        places = {root.filePath(QStringLiteral("new")), root.filePath(QStringLiteral("Pictoria.ini")),
                  root.filePath(QStringLiteral("user.ini"))};
    }

    // Matches the exact button text and returns null if there is none. Callers click the result
    // directly.
    QPushButton* Button(QWidget& dialog, const QString& text)
    {
        for (auto* button : dialog.findChildren<QPushButton*>())
            if (button->text() == text)
                return button;
        return nullptr;
    }

    QTemporaryDir root;
    PatchPlaces places;
};

TEST_F(PatcherDialogTest, OkPatchesThroughTheRealDialogsAndCloses)
{
    // The settings point the installation at the "installed" folder, and the new program is 2500
    // pattern bytes. Pressing OK must copy those bytes there, show one "Complete" message and
    // close the dialog as accepted.
    WriteFile(places.settingsFile,
              "[General]\nPICTORIA_PATH=" + root.filePath(QStringLiteral("installed")).toUtf8() + "\n");
    WriteFile(root.filePath(QStringLiteral("new/Pictoria")), PatternBytes(2500));
    CPatcherDlg dialog(places);
    dialog.show();
    MessageAnswerer answerer;

    QTest::mouseClick(Button(dialog, QStringLiteral("OK")), Qt::LeftButton);

    ASSERT_EQ(answerer.seen.size(), 1u);
    EXPECT_EQ(answerer.seen[0].title, QStringLiteral("Complete"));
    EXPECT_EQ(answerer.seen[0].text,
              QStringLiteral("Pictoria has been patched. Start it from your desktop's menu (Graphics), or run ")
                  + root.filePath(QStringLiteral("installed/Pictoria")) + QStringLiteral("."));
    EXPECT_FALSE(answerer.seen[0].progressVisible);
    EXPECT_TRUE(ReadFile(root.filePath(QStringLiteral("installed/Pictoria"))) == PatternBytes(2500));
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

// With nothing to patch the first screen says why; OK is off and Return closes.
TEST_F(PatcherDialogTest, WithNothingToPatchOkIsOffAndReturnClosesWithoutAWord)
{
    const QByteArray program = PatternBytes(2500);
    // Two ways of having nothing to patch: an empty root, and an installed program identical to
    // the new one. The cases share one root, so the second sets up its files on top of the first.
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"no installation", [] {}},
        {"this version already",
         [&] {
             WriteFile(places.settingsFile,
                       "[General]\nPICTORIA_PATH=" + root.filePath(QStringLiteral("installed")).toUtf8() + "\n");
             WriteFile(root.filePath(QStringLiteral("new/Pictoria")), program);
             WriteFile(root.filePath(QStringLiteral("installed/Pictoria")), program);
         }},
    };
    for (const auto& [name, arrange] : cases) {
        SCOPED_TRACE(name);
        arrange();
        // Taken before the dialog opens, so the end of the case can show nothing on disk changed.
        const auto before = Snapshot(root.path());
        CPatcherDlg dialog(places);
        dialog.show();
        MessageAnswerer answerer;
        auto* introduction = dialog.findChild<QLabel*>(QStringLiteral("introduction"));
        ASSERT_NE(introduction, nullptr);
        // Every line as the plan says it, but the folder's, which is shortened to fit.
        const PatchPlan plan = PlanPatch(places);
        // Lines starting with "in " name the folder, which the dialog shortens. They are dropped
        // from both texts before comparing with PatchIntroduction built with an empty folder.
        const auto unlessFolder = [](const QString& text) {
            QStringList lines = text.split(QLatin1Char('\n'));
            lines.removeIf([](const QString& line) { return line.startsWith(QStringLiteral("in ")); });
            return lines;
        };
        EXPECT_EQ(unlessFolder(introduction->text()), unlessFolder(PatchIntroduction(plan, QString())));
        EXPECT_FALSE(Button(dialog, QStringLiteral("OK"))->isEnabled());

        // With OK disabled, Return closes the dialog as rejected and opens no message.
        QTest::keyClick(&dialog, Qt::Key_Return);

        EXPECT_TRUE(answerer.seen.empty());
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_EQ(Snapshot(root.path()), before);
    }
}

TEST_F(PatcherDialogTest, TheFirstPageNamesTheFolderItWillPatch)
{
    // Never started, so no settings name it: found where it is installed. A long path is
    // shortened to fit the dialog and given whole in the tool tip.
    const QString prefix = root.filePath(QStringLiteral("a prefix deep down/in folders/with long names/of its own"));
    const QString bin = prefix + QStringLiteral("/" PICTORIA_INSTALL_BINDIR);
    QDir().mkpath(bin);
    QDir().mkpath(prefix + QStringLiteral("/" PICTORIA_INSTALL_DATADIR));
    WriteFile(bin + QStringLiteral("/Pictoria"), PatternBytes(100));
    WriteFile(root.filePath(QStringLiteral("new/Pictoria")), PatternBytes(200));
    // One case lists the bin folder, so it is named. The other lists nothing, so the page must
    // equal the introduction for an empty plan.
    const std::pair<QStringList, QString> cases[] = {{{bin}, bin}, {{}, QString()}};
    for (const auto& [folders, shown] : cases) {
        SCOPED_TRACE(shown.toStdString());
        places.programFolders = folders;
        CPatcherDlg dialog(places);
        dialog.show();
        auto* introduction = dialog.findChild<QLabel*>(QStringLiteral("introduction"));
        ASSERT_NE(introduction, nullptr);
        const QStringList lines = introduction->text().split(QLatin1Char('\n'));
        if (shown.isEmpty()) {
            EXPECT_EQ(introduction->text(), PatchIntroduction(PatchPlan{}, QString()));
            continue;
        }
        ASSERT_EQ(lines.size(), 4);
        // The shown line keeps the start of the root path and the bin folder at its end, and fits
        // within the dialog's width. The tool tip gives the full path.
        EXPECT_TRUE(lines[2].startsWith(QStringLiteral("in ") + root.path().left(4))) << lines[2].toStdString();
        EXPECT_TRUE(lines[2].endsWith(QStringLiteral("/" PICTORIA_INSTALL_BINDIR))) << lines[2].toStdString();
        EXPECT_LE(introduction->fontMetrics().horizontalAdvance(lines[2]), dialog.width());
        EXPECT_EQ(introduction->toolTip(), bin);
    }
}

TEST_F(PatcherDialogTest, CancelAndEscapeCloseWithoutPatching)
{
    WriteFile(places.settingsFile,
              "[General]\nPICTORIA_PATH=" + root.filePath(QStringLiteral("installed")).toUtf8() + "\n");
    WriteFile(root.filePath(QStringLiteral("new/Pictoria")), PatternBytes(2500));
    const auto before = Snapshot(root.path());
    // Both ways must reject the dialog, show no message and leave every file as it was.
    const std::pair<const char*, std::function<void(CPatcherDlg&)>> ways[] = {
        {"Cancel", [this](CPatcherDlg& d) { QTest::mouseClick(Button(d, QStringLiteral("Cancel")), Qt::LeftButton); }},
        {"Escape", [](CPatcherDlg& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
    };
    for (const auto& [name, close] : ways) {
        SCOPED_TRACE(name);
        CPatcherDlg dialog(places);
        dialog.show();
        MessageAnswerer answerer;

        close(dialog);

        EXPECT_TRUE(answerer.seen.empty());
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_EQ(Snapshot(root.path()), before);
    }
}

TEST_F(PatcherDialogTest, TheWindowMenuOffersTheAboutBoxAfterASeparator)
{
    CPatcherDlg dialog(places);
    dialog.show();
    QStringList items;
    QString aboutTitle;
    // Opening the menu blocks the event send below, so this timer reads the menu's items while it
    // is open. It then queues a second timer before triggering the last item, because that item
    // opens a modal About box which only the second timer can close.
    QTimer::singleShot(50, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction* action : menu->actions())
            items << (action->isSeparator() ? QStringLiteral("-") : action->text());
        QTimer::singleShot(50, [&] {
            QWidget* about = QApplication::activeModalWidget();
            ASSERT_NE(about, nullptr);
            aboutTitle = about->windowTitle();
            auto* ok = about->findChild<QPushButton*>();
            ASSERT_NE(ok, nullptr);
            QTest::mouseClick(ok, Qt::LeftButton);
        });
        menu->actions().last()->trigger();
        menu->close();
    });

    // A mouse context-menu event at (10, 10) is what opens the window menu.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10), dialog.mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(&dialog, &event);
    // Gives both timers and the nested event loops time to finish before the results are checked.
    QTest::qWait(200);

    EXPECT_EQ(items.mid(items.size() - 2),
              (QStringList{QStringLiteral("-"), QStringLiteral("&About PictoriaPatcher...")}));
    EXPECT_EQ(aboutTitle, QStringLiteral("About Pictoria Patcher"));
    EXPECT_TRUE(dialog.isVisible());
}

TEST(PatcherArtwork, EveryButtonHasFourFacesOfOneSize)
{
    EnsureApplication();
    // Each button's up face is loaded from its name plus "U". The D, F and X faces are loaded from
    // the lower-case name plus the letter. Each must match the up face's size and differ from it
    // in content.
    for (const char* button : {"OK", "Cancel"}) {
        SCOPED_TRACE(button);
        const QImage up = LoadBitmap(QString::fromLatin1(button) + "U");
        ASSERT_FALSE(up.isNull());
        for (const char* face : {"D", "F", "X"}) {
            const QImage image = LoadBitmap(QString::fromLatin1(button).toLower() + face);
            EXPECT_EQ(image.size(), up.size()) << face;
            EXPECT_NE(image, up) << face;
        }
    }
    // Unknown names and the numeric id 1 load as null images.
    EXPECT_TRUE(LoadBitmap(QStringLiteral("HELPU")).isNull());
    EXPECT_TRUE(LoadBitmap(QStringLiteral("OKQ")).isNull());
    EXPECT_EQ(LoadBitmap(kMainPictureBitmap).size(), QSize(128, 83));
    EXPECT_FALSE(LoadBitmap(kMessagePictureBitmap).isNull());
    EXPECT_TRUE(LoadBitmap(1).isNull());
}

TEST(PatcherClick, IsTheShortClickAndPlaysHarmlesslyWithOrWithoutADevice)
{
    EnsureApplication();
    // 2360 samples at 22050 Hz is about a tenth of a second.
    EXPECT_EQ(ClickSamples().size(), 2360);
    EXPECT_EQ(ClickFormat().sampleRate(), 22050);
    // Two clicks in a row restart the sound; without a sound device both do nothing.
    PlayClick();
    PlayClick();
    // No expectation follows: the test only requires both calls and the wait to complete, with or
    // without a sound device.
    QTest::qWait(100);
}

}  // namespace

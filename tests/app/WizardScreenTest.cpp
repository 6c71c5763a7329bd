#include "BuildPaths.h"
#include "TestExif.h"
#include "TestPictures.h"

#include "app/CEaselwrightDlg.h"
#include "app/PictureFitting.h"
#include "picture/window/CFileBitmapDialog.h"
#include "foundation/RunLog.h"
#include "platform/system/Clock.h"
#include "screen/Screen.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QTest>
#include <QTransform>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

// The screen work of steps 2 to 4 as the main window does it: fitting, the crop frame, the
// crop moved by keys and button, and the picture texture from the crop.

namespace {

using app::Point;
using app::Size;
using enum screen::ElementId;
using screen::ElementId;

class WizardScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(m_folder.Path() + "/config"));
        qputenv("XDG_CONFIG_DIRS", QByteArray::fromStdString(m_folder.Path() + "/machine"));
        platform::SetSleepScale(0);
        foundation::SetStartFolder(m_folder.Path());
        // A mirrored style whose default picture is smaller than its crop.
        std::ofstream("Classic.PCS") << "[Picture]\nSelection=Preview.bmp\n"
                                        "[Texture]\nDefault=Default.bmp\nLRFlip=1\nSizeX=256\nSizeY=128\n"
                                        "Width=128\nHeight=86\n"
                                        "[Models]\nPicture=Picture.x\nFrame=Frame.x\n";
        WriteBitmap("Classic/Preview.bmp", 220, 259, QColor(200, 180, 90));
        WriteBitmap("Classic/Default.bmp", 100, 50, [](int x, int y) { return QColor(2 * x + 20, 4 * y + 20, 90); });
        WriteBitmap("Classic/CutOut.bmp", 132, 90, [](int x, int y) {
            const bool border = x < 2 || y < 2 || x >= 130 || y >= 88;
            return border ? QColor(255, 128, 0) : QColor(0, 0, 0);
        });
        WriteBitmap("Textures/Oak.bmp", 8, 8, QColor(120, 80, 40));
        m_dialog = std::make_unique<CEaselwrightDlg>(app::ProgramFolderAt(QDir::currentPath().toStdString()));
        m_dialog->show();
        m_dialog->Tick();
        m_dialog->Display().WatchPictureTextures([this](const platform::Surface& texture) { m_texture = texture; });
    }

    void TearDown() override { m_dialog.reset(); }

    screen::Screen& Screen() { return m_dialog->Screen(); }
    Size ElementSize(ElementId id) { return Screen().ElementSize(id); }
    Point ElementPos(ElementId id) { return Screen().ElementPos(id); }

    void Click(ElementId id)
    {
        const screen::ScreenElement& e = Screen().Element(id);
        QTest::mouseClick(m_dialog.get(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(e.x + e.width / 2, e.y + e.height / 2));
    }

    void GoToStep(app::Step step)
    {
        if (m_dialog->CurrentStep() == app::Step::Start)
            Click(StartUp);
        while (m_dialog->CurrentStep() < step)
            Click(NextUp);
        ASSERT_EQ(m_dialog->CurrentStep(), step);
    }

    // The crop offset, read back from where the frame is.
    Point CropOffset()
    {
        const Point frame = ElementPos(CropFrame), picture = ElementPos(ResizeArtPicture);
        return {frame.x + 2 - picture.x, frame.y + 2 - picture.y};
    }

    CurrentTempFolder m_folder;
    std::unique_ptr<CEaselwrightDlg> m_dialog;
    platform::Surface m_texture;
};

}  // namespace

TEST_F(WizardScreenTest, StepTwoCentresThePicture)
{
    GoToStep(app::Step::Picture);
    m_dialog->Tick();
    EXPECT_EQ(ElementSize(SelectArtPicture), (Size{100, 50}));
    EXPECT_EQ(ElementPos(SelectArtPicture), painting::CentredPosition({100, 50}));
    EXPECT_TRUE(Screen().IsElementVisible(SelectArtPicture));
}

// Pictures as people bring them: a phone photo stored on its side with its EXIF turn, and
// the formats read by Qt's readers, loaded in step 2 and shown upright in step 3.
TEST_F(WizardScreenTest, PhonePhotosAndWebPicturesShowInStepThree)
{
    std::filesystem::copy_file(std::string(PICTORIA_PROGRAM_DIR) + "/libpixlode.so",
                               m_folder.Path() + "/libpixlode.so");
    // 200 by 100 upright: the left half red, the right half blue, or see-through.
    auto upright = [](bool seeThrough) {
        QImage image(200, 100, QImage::Format_ARGB32);
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x)
                image.setPixel(x, y, x < 100 ? qRgb(255, 0, 0) : seeThrough ? qRgba(0, 0, 0, 0) : qRgb(0, 0, 255));
        return image;
    };
    struct Case {
        const char* name;
        QRgb right;  // what shows in the right half
    };
    const Case cases[] = {{"phone.jpg", qRgb(0, 0, 255)},
                          {"clear.png", qRgb(255, 255, 255)},
                          {"web.webp", qRgb(255, 255, 255)},
                          {"scan.tiff", qRgb(255, 255, 255)}};
    for (const Case& c : cases) {
        const std::string path = m_folder.Path() + "/pictures/" + c.name;
        std::filesystem::create_directories(m_folder.Path() + "/pictures");
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        const bool photo = std::string(c.name) == "phone.jpg";
        // The phone stores the picture turned a quarter anticlockwise and says "turn it back".
        const QImage stored = photo ? upright(false).transformed(QTransform().rotate(-90)) : upright(true);
        QImageWriter writer(&buffer, QFileInfo(c.name).suffix().toLatin1());
        writer.setQuality(100);
        ASSERT_TRUE(writer.write(stored.convertToFormat(photo ? QImage::Format_RGB32 : QImage::Format_ARGB32)));
        std::vector<uint8_t> file(bytes.begin(), bytes.end());
        if (photo)
            file = testexif::WithApp1(file, testexif::OrientationBlock(6, true));
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    }
    GoToStep(app::Step::Picture);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = QString::fromStdString(m_folder.Path() + "/pictures/" + c.name);
        m_dialog->SetPictureDialogRunner([&](picture::CFileBitmapDialog& dialog) {
            dialog.selectFile(path);
            return true;
        });
        Click(LoadPictureUp);
        EXPECT_EQ(ElementSize(SelectArtPicture), (Size{200, 100}));
        Click(NextUp);
        ASSERT_EQ(m_dialog->CurrentStep(), app::Step::Crop);
        // A new picture starts with the Autoresize fit: just covering the 128 by 86 crop.
        ASSERT_EQ(ElementSize(ResizeArtPicture), (Size{172, 86}));
        const platform::Surface& shown = *Screen().Element(ResizeArtPicture).surface;
        // Within one step of each RGB565 channel: the photo went through JPEG.
        auto near = [](uint16_t pixel, QRgb want) {
            return std::abs((pixel >> 11) - (qRed(want) >> 3)) <= 1
                && std::abs((pixel >> 5 & 0x3F) - (qGreen(want) >> 2)) <= 2
                && std::abs((pixel & 0x1F) - (qBlue(want) >> 3)) <= 1;
        };
        EXPECT_TRUE(near(shown.At(15, 43), qRgb(255, 0, 0))) << shown.At(15, 43);
        EXPECT_TRUE(near(shown.At(155, 43), c.right)) << shown.At(155, 43);
        Click(BackUp);
    }
}

TEST_F(WizardScreenTest, StepThreeCoversTheCropAndCentresTheFrame)
{
    GoToStep(app::Step::Crop);
    EXPECT_EQ(ElementSize(ResizeArtPicture), (Size{172, 86}));
    EXPECT_EQ(ElementPos(ResizeArtPicture), painting::CentredPosition({172, 86}));
    EXPECT_TRUE(Screen().IsElementVisible(ResizeArtPicture));
    EXPECT_TRUE(Screen().IsElementVisible(CropFrame));
    EXPECT_EQ(ElementSize(CropFrame), (Size{132, 90}));
    EXPECT_EQ(CropOffset(), (Point{22, 0}));

    Click(BiggerUp);
    EXPECT_EQ(ElementSize(ResizeArtPicture), (Size{189, 94}));
    EXPECT_EQ(ElementPos(ResizeArtPicture), painting::CentredPosition({189, 94}));
    EXPECT_EQ(CropOffset(), (Point{30, 4}));

    Click(SmallerUp);  // 170 by 84 would not cover the crop, so Autoresize instead
    EXPECT_EQ(ElementSize(ResizeArtPicture), (Size{172, 86}));
    EXPECT_EQ(CropOffset(), (Point{22, 0}));
}

TEST_F(WizardScreenTest, HeldArrowMovesTheCropEveryTick)
{
    GoToStep(app::Step::Crop);
    Click(BiggerUp);
    ASSERT_EQ(CropOffset(), (Point{30, 4}));
    QTest::keyPress(m_dialog.get(), Qt::Key_Left);
    m_dialog->Tick();
    m_dialog->Tick();
    EXPECT_EQ(CropOffset(), (Point{28, 4}));
    QTest::keyRelease(m_dialog.get(), Qt::Key_Left);
    m_dialog->Tick();
    EXPECT_EQ(CropOffset(), (Point{28, 4}));

    // A click on the picture centres the crop on the cursor, clamped to the picture.
    const Point picture = ElementPos(ResizeArtPicture);
    QTest::mouseClick(m_dialog.get(), Qt::LeftButton, Qt::NoModifier, QPoint(picture.x + 180, picture.y + 40));
    EXPECT_EQ(CropOffset(), (Point{61, 0}));
}

TEST_F(WizardScreenTest, StepFourTakesTheCropMirroredAsThePictureTexture)
{
    GoToStep(app::Step::Crop);
    const Point offset = CropOffset();
    const platform::Surface picture = *Screen().Element(ResizeArtPicture).surface;
    Click(NextUp);
    ASSERT_EQ(m_dialog->CurrentStep(), app::Step::Frame);
    ASSERT_EQ(m_texture.Width(), 256);
    ASSERT_EQ(m_texture.Height(), 128);
    for (int y : {0, 40, 85})
        for (int x : {0, 64, 127})
            EXPECT_EQ(m_texture.At(x, y), picture.At(offset.x + 127 - x, offset.y + y)) << x << "," << y;
}

TEST_F(WizardScreenTest, AStyleWithHugeSizesIsKeptWithinReach)
{
    // Such numbers used to make step 3 search for a cover size forever and step 4 allocate
    // gigabytes for the picture texture.
    m_dialog.reset();
    std::ofstream("Classic.PCS") << "[Picture]\nSelection=Preview.bmp\n"
                                    "[Texture]\nDefault=Default.bmp\nSizeX=100000\nSizeY=2000000000\n"
                                    "Width=2147483647\nHeight=2147483647\n"
                                    "[Models]\nPicture=Picture.x\nFrame=Frame.x\n";
    m_dialog = std::make_unique<CEaselwrightDlg>(app::ProgramFolderAt(QDir::currentPath().toStdString()));
    m_dialog->show();
    m_dialog->Tick();
    m_dialog->Display().WatchPictureTextures([this](const platform::Surface& texture) { m_texture = texture; });
    const painting::PaintingStyle& style = m_dialog->Wizard().design.style;
    EXPECT_EQ(style.textureWidth, painting::kMaxTextureSide);
    EXPECT_EQ(style.textureHeight, painting::kMaxTextureSide);
    EXPECT_EQ(style.cropWidth, painting::kFitWidth);
    EXPECT_EQ(style.cropHeight, painting::kFitHeight);

    GoToStep(app::Step::Frame);
    EXPECT_EQ(m_texture.Width(), painting::kMaxTextureSide);
    EXPECT_EQ(m_texture.Height(), painting::kMaxTextureSide);
}

TEST_F(WizardScreenTest, GoingBackToTheStyleStepBringsBackTheStylesDefaultPicture)
{
    WriteBitmap("pictures/Mine.bmp", 300, 200, QColor(30, 160, 60));
    m_dialog->SetPictureDialogRunner([&](picture::CFileBitmapDialog& dialog) {
        dialog.selectFile(QString::fromStdString(m_folder.Path() + "/pictures/Mine.bmp"));
        return true;
    });
    GoToStep(app::Step::Picture);
    Click(LoadPictureUp);
    ASSERT_EQ(ElementSize(SelectArtPicture), (Size{300, 200}));

    // Ticks of the style step change nothing; entering it again replaces the user's picture.
    Click(BackUp);
    ASSERT_EQ(m_dialog->CurrentStep(), app::Step::Style);
    for (int tick = 0; tick < 5; ++tick)
        m_dialog->Tick();
    EXPECT_TRUE(m_dialog->WorkingPicture().ends_with("\\Classic\\Default.bmp")) << m_dialog->WorkingPicture();
    EXPECT_EQ(ElementSize(SelectArtPicture), (Size{100, 50}));
    EXPECT_EQ(ElementSize(StylePreview), (Size{220, 259}));
    Click(NextUp);
    EXPECT_EQ(ElementSize(SelectArtPicture), (Size{100, 50}));
}

TEST_F(WizardScreenTest, OnlyTheCropStepMovesTheCropWithTheArrows)
{
    GoToStep(app::Step::Crop);
    Click(NextUp);
    const Point before = CropOffset();
    QTest::keyPress(m_dialog.get(), Qt::Key_Left);
    m_dialog->Tick();
    EXPECT_EQ(CropOffset(), before) << "the frame step keeps the crop it took";
    QTest::keyRelease(m_dialog.get(), Qt::Key_Left);

    Click(BackUp);
    QTest::keyPress(m_dialog.get(), Qt::Key_Left);
    m_dialog->Tick();
    QTest::keyRelease(m_dialog.get(), Qt::Key_Left);
    EXPECT_EQ(CropOffset(), (Point{before.x - 1, before.y}));
}

TEST_F(WizardScreenTest, StyleAndTextureNamesShowInTheStatusLineUntilTheStepIsLeft)
{
    GoToStep(app::Step::Style);
    Click(StyleRight);
    EXPECT_EQ(Screen().StatusText(), "Step 1 of 6: Choose a picture type.  Style: Classic");
    GoToStep(app::Step::Frame);
    EXPECT_EQ(Screen().StatusText(), "Step 4 of 6: Select Frame");
    Click(TextureUp);
    EXPECT_EQ(Screen().StatusText(), "Step 4 of 6: Select Frame  Texture: Oak");
    m_dialog->Tick();
    EXPECT_EQ(Screen().StatusText(), "Step 4 of 6: Select Frame  Texture: Oak");
    Click(BackUp);
    Click(NextUp);
    EXPECT_EQ(Screen().StatusText(), "Step 4 of 6: Select Frame");
}

// The preview turns between the save's four views: azimuth -135, -45, 45 and 135 degrees.
TEST_F(WizardScreenTest, ArrowsAndASidewaysDragTurnThePreviewBetweenTheSavesViews)
{
    constexpr float kDegree = 3.14159265f / 180.0f;
    auto azimuth = [this] { return m_dialog->Wizard().design.viewAngles.azimuth / kDegree; };
    GoToStep(app::Step::Frame);
    EXPECT_NEAR(azimuth(), 45.0f, 0.01f);
    QTest::keyClick(m_dialog.get(), Qt::Key_Right);
    EXPECT_NEAR(azimuth(), 135.0f, 0.01f);
    QTest::keyClick(m_dialog.get(), Qt::Key_Right);
    EXPECT_NEAR(azimuth(), -135.0f, 0.01f);
    QTest::keyClick(m_dialog.get(), Qt::Key_Left);
    QTest::keyClick(m_dialog.get(), Qt::Key_Left);
    EXPECT_NEAR(azimuth(), 45.0f, 0.01f);
    EXPECT_NEAR(m_dialog->Wizard().design.viewAngles.elevation / kDegree, -30.0f, 0.01f);
    EXPECT_TRUE(m_dialog->TipsEnabled());

    // Two views to the left over 130 pixels; a short drag back does nothing.
    QTest::mousePress(m_dialog.get(), Qt::LeftButton, Qt::NoModifier, QPoint(400, 200));
    QTest::mouseMove(m_dialog.get(), QPoint(330, 200));
    QTest::mouseMove(m_dialog.get(), QPoint(270, 200));
    EXPECT_NEAR(azimuth(), -135.0f, 0.01f);
    QTest::mouseMove(m_dialog.get(), QPoint(300, 200));
    EXPECT_NEAR(azimuth(), -135.0f, 0.01f);
    QTest::mouseRelease(m_dialog.get(), Qt::LeftButton, Qt::NoModifier, QPoint(300, 200));
    EXPECT_EQ(m_dialog->CurrentStep(), app::Step::Frame);
}

// A press counts only where it started: a turn that ends over a button presses nothing.
TEST_F(WizardScreenTest, ADragReleasedOverAButtonDoesNotPressIt)
{
    GoToStep(app::Step::Frame);
    bool closeAsked = false;
    m_dialog->SetExitConfirmation([&](QWidget*) {
        closeAsked = true;
        return false;
    });
    for (ElementId button : {NextUp, BackUp, TextureUp, Exit}) {
        SCOPED_TRACE(screen::Index(button));
        const screen::ScreenElement& e = Screen().Element(button);
        const QPoint over(e.x + e.width / 2, e.y + e.height / 2);
        const float azimuth = m_dialog->Wizard().design.viewAngles.azimuth;
        const int from = over.x() < 350 ? over.x() + 130 : over.x() - 130;
        QTest::mousePress(m_dialog.get(), Qt::LeftButton, Qt::NoModifier, QPoint(from, 150));
        QTest::mouseMove(m_dialog.get(), over);
        QTest::mouseRelease(m_dialog.get(), Qt::LeftButton, Qt::NoModifier, over);
        QCoreApplication::processEvents();
        EXPECT_EQ(m_dialog->CurrentStep(), app::Step::Frame);
        EXPECT_EQ(Screen().StatusText(), "Step 4 of 6: Select Frame");
        EXPECT_FALSE(closeAsked);
        EXPECT_NE(m_dialog->Wizard().design.viewAngles.azimuth, azimuth) << "the drag itself turned the preview";
    }
    Click(NextUp);
    EXPECT_EQ(m_dialog->CurrentStep(), app::Step::Catalog);
}

namespace {

void TurnWheel(QWidget* window, QPoint at, int eighths)
{
    QWheelEvent wheel(at, window->mapToGlobal(at), QPoint(), QPoint(0, eighths), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(window, &wheel);
}

int Green(uint16_t pixel) { return (pixel >> 5) & 0x3F; }

}  // namespace

// Step 3 by hand: the wheel zooms about the pointer and a drag in the crop frame moves the
// picture under it, the frame staying where it is; + zooms, a double click fits.
TEST_F(WizardScreenTest, TheWheelZoomsAboutThePointerAndADragMovesThePictureUnderTheFrame)
{
    GoToStep(app::Step::Crop);
    ASSERT_EQ(ElementSize(ResizeArtPicture), (Size{172, 86}));
    const Point frame = ElementPos(CropFrame);
    const QPoint middle(frame.x + 2 + 64, frame.y + 2 + 43);

    TurnWheel(m_dialog.get(), middle, 60);  // half a notch: nothing yet
    EXPECT_EQ(ElementSize(ResizeArtPicture), (Size{172, 86}));
    TurnWheel(m_dialog.get(), middle, 60);
    EXPECT_EQ(ElementSize(ResizeArtPicture), (Size{189, 94})) << "Make Bigger's step";
    EXPECT_EQ(ElementPos(CropFrame), frame);
    // The picture's point under the pointer stays there: 86 pixels in became 94.
    EXPECT_EQ(middle.x() - ElementPos(ResizeArtPicture).x, 94);
    EXPECT_EQ(m_dialog->Wizard().design.crop, (Point{30, 4}));
    EXPECT_EQ(CropOffset(), (Point{30, 4}));
    EXPECT_EQ(m_dialog->Wizard().design.pictureSize, (Size{189, 94}));

    const Point picture = ElementPos(ResizeArtPicture);
    QTest::mousePress(m_dialog.get(), Qt::LeftButton, Qt::NoModifier, middle);
    QTest::mouseMove(m_dialog.get(), middle + QPoint(10, 3));
    m_dialog->Tick();
    QTest::mouseMove(m_dialog.get(), middle + QPoint(10, 30));  // held at the picture's top edge
    m_dialog->Tick();
    QTest::mouseRelease(m_dialog.get(), Qt::LeftButton, Qt::NoModifier, middle + QPoint(10, 30));
    m_dialog->Tick();
    EXPECT_EQ(m_dialog->Wizard().design.crop, (Point{20, 0}));
    EXPECT_EQ(ElementPos(CropFrame), frame) << "the frame stays";
    EXPECT_EQ(ElementPos(ResizeArtPicture), (Point{picture.x + 10, picture.y + 4}));
    EXPECT_EQ(CropOffset(), (Point{20, 0})) << "the release does not centre the crop on the cursor";

    // A click outside the frame still centres the crop on the cursor, as before.
    const Point moved = ElementPos(ResizeArtPicture);
    QTest::mouseClick(m_dialog.get(), Qt::LeftButton, Qt::NoModifier, QPoint(moved.x + 180, moved.y + 40));
    EXPECT_EQ(CropOffset(), (Point{61, 0}));

    QTest::keyClick(m_dialog.get(), Qt::Key_Minus);  // 170 by 84 would not cover: Autoresize
    EXPECT_EQ(ElementSize(ResizeArtPicture), (Size{172, 86}));
    QTest::keyClick(m_dialog.get(), Qt::Key_Plus);
    EXPECT_EQ(ElementSize(ResizeArtPicture), (Size{189, 94}));

    const Point shown = ElementPos(ResizeArtPicture);
    QTest::mouseDClick(m_dialog.get(), Qt::LeftButton, Qt::NoModifier, QPoint(shown.x + 20, shown.y + 20));
    m_dialog->Tick();
    EXPECT_EQ(ElementSize(ResizeArtPicture), (Size{172, 86}));
    EXPECT_EQ(ElementPos(ResizeArtPicture), painting::CentredPosition({172, 86}));
    EXPECT_EQ(CropOffset(), (Point{22, 0})) << "fitted, the crop centred";
    EXPECT_EQ(m_dialog->Wizard().design.pictureSize, (Size{172, 86}));
}

// T turns the picture a quarter clockwise and fits it afresh; M mirrors it at its size. The
// painting keeps both, and step 4's texture is cut from the picture as shown.
TEST_F(WizardScreenTest, TAndMTurnAndMirrorThePictureTheCropIsTakenFrom)
{
    GoToStep(app::Step::Crop);
    QTest::keyClick(m_dialog.get(), Qt::Key_T);
    EXPECT_EQ(m_dialog->Wizard().design.orientation, (painting::Orientation{90, false}));
    // 100 by 50 stands 50 by 100, so 128 wide covers the crop.
    ASSERT_EQ(ElementSize(ResizeArtPicture), (Size{128, 256}));
    EXPECT_EQ(CropOffset(), (Point{0, 85}));
    EXPECT_EQ(m_dialog->Wizard().design.pictureSize, (Size{128, 256}));
    const platform::Surface turned = *Screen().Element(ResizeArtPicture).surface;
    // The picture's bottom (most green) is now at the left.
    EXPECT_GT(Green(turned.At(2, 128)), Green(turned.At(125, 128)) + 10);

    QTest::keyClick(m_dialog.get(), Qt::Key_M);
    EXPECT_EQ(m_dialog->Wizard().design.orientation, (painting::Orientation{90, true}));
    ASSERT_EQ(ElementSize(ResizeArtPicture), (Size{128, 256}));
    const platform::Surface mirrored = *Screen().Element(ResizeArtPicture).surface;
    for (int y : {0, 100, 255})
        for (int x : {0, 50, 127})
            EXPECT_EQ(mirrored.At(x, y), turned.At(127 - x, y)) << x << "," << y;
    EXPECT_NE(Screen().StatusText().find("Turned 90 degrees, mirrored"), std::string::npos) << Screen().StatusText();

    // Turning what is seen: a mirrored picture turns clockwise as it shows.
    QTest::keyClick(m_dialog.get(), Qt::Key_T);
    EXPECT_EQ(m_dialog->Wizard().design.orientation, (painting::Orientation{0, true}));
    ASSERT_EQ(ElementSize(ResizeArtPicture), (Size{172, 86}));

    const Point offset = CropOffset();
    const platform::Surface picture = *Screen().Element(ResizeArtPicture).surface;
    Click(NextUp);
    ASSERT_EQ(m_dialog->CurrentStep(), app::Step::Frame);
    for (int y : {0, 40, 85})
        for (int x : {0, 64, 127})  // the style mirrors the crop too
            EXPECT_EQ(m_texture.At(x, y), picture.At(offset.x + 127 - x, offset.y + y)) << x << "," << y;
    Click(BackUp);
    EXPECT_EQ(m_dialog->Wizard().design.orientation, (painting::Orientation{0, true})) << "kept by the painting";
}

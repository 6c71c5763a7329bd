// The picture file dialog: filters, listing and the preview box.

#include "picture/window/CFileBitmapDialog.h"
#include "picture/PictureFormat.h"
#include "picture/window/LoadPicture.h"

#include "TestJpeg.h"
#include "TestSupport.h"

#include <QAbstractItemView>
#include <QFileSystemModel>
#include <QImageWriter>
#include <QLabel>
#include <QListView>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// The cases pin the thumbnail rule against the 220 by 259 preview box: a picture that fits gives
// nullopt and shows at its own size, and a larger one has its longer side set to 220 and the other
// side scaled and rounded down, so 220 by 260 gives 220 × 220 / 260 = 186.2, kept as 186, and 221
// by 100 gives 99.5, kept as 99.
TEST(PreviewThumbnailSize, ShrinksWhatDoesNotFit)
{
    struct Case {
        int width, height;
        std::optional<QSize> expected;
    };
    const Case cases[] = {
        {200, 250, std::nullopt},  // shown at its own size
        {220, 259, std::nullopt},  // exactly the box
        {221, 100, QSize(220, 99)},  {300, 600, QSize(110, 220)},   {400, 400, QSize(220, 220)},
        {220, 260, QSize(186, 220)}, {4000, 3000, QSize(220, 165)},
    };
    for (const Case& c : cases) {
        // The trace puts the case's size into any failure message, so a failing entry in the table
        // can be told apart from the others.
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        EXPECT_EQ(picture::PreviewThumbnailSize(c.width, c.height), c.expected);
    }
}

// The filter text is a run of description and pattern pairs joined by bars and closed by a double
// bar; each pair becomes one Qt name filter whose parentheses hold the patterns separated by
// spaces, with the commas and semicolons dropped.
TEST(NameFilters, PatternsFromTheFilterText)
{
    EXPECT_EQ(picture::PictureFilter(),
              "Painting Files (*.bmp, *.jpg, *.jpeg, *.jpe, *.png, *.webp, *.tif, *.tiff, *.heic, *.heif, *.avif)"
              "| *.bmp; *.jpg; *.jpeg; *.jpe; *.png; *.webp; *.tif; *.tiff; *.heic; *.heif; *.avif||");
    EXPECT_EQ(picture::NameFiltersFromText(picture::PictureFilter()),
              QStringList{"Painting Files (*.bmp *.jpg *.jpeg *.jpe *.png *.webp *.tif *.tiff *.heic *.heif *.avif)"});
    // Two pairs give two name filters, kept in the order the text lists them.
    EXPECT_EQ(picture::NameFiltersFromText("Bitmaps|*.bmp|All|*.*||"), (QStringList{"Bitmaps (*.bmp)", "All (*.*)"}));
}

// Each test gets its own temporary folder, removed when the fixture goes, so files written by one
// test do not show up in another test's listing.
class FileDialogTest : public testing::Test {
protected:
    QTemporaryDir folder;

    QString Path(const QString& name) const { return folder.path() + "/" + name; }

    // Writes a solid green 32-bit bitmap of the given size into the test's folder; the green is
    // the colour the preview checks look for.
    void Bitmap(const QString& name, int width, int height)
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(QColor(10, 200, 30));
        ASSERT_TRUE(image.save(Path(name), "BMP"));
    }

    // Any format Qt writes; green, with a see-through right half.
    void Picture(const QString& name, const char* format, int width, int height)
    {
        QImage image(width, height, QImage::Format_ARGB32);
        image.fill(QColor(10, 200, 30));
        // Every column from width / 2 rightward gets alpha 0, so a 300-wide picture is opaque for
        // x from 0 to 149 and see-through beyond.
        for (int y = 0; y < height; ++y)
            for (int x = width / 2; x < width; ++x)
                image.setPixel(x, y, qRgba(0, 0, 0, 0));
        QImageWriter writer(Path(name), format);
        // Quality 100 keeps the green that the preview checks compare exactly.
        writer.setQuality(100);
        ASSERT_TRUE(writer.write(image)) << writer.errorString().toStdString();
    }

    // Selects a file as the dialog's list would and waits for its picture to be decoded.
    const QImage& Select(picture::CFileBitmapDialog& dialog, const char* name)
    {
        // A selection change is expected to return 0 from the hook; the decode then goes on in the
        // background until PreviewPending turns false, waited for up to ten seconds.
        EXPECT_EQ(dialog.PreviewHook(picture::PreviewMessage::SelectionChanged, Path(name)), 0);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog.PreviewPending(); }, 10000));
        return dialog.ShownPreview();
    }

    void Jpeg(const QString& name)
    {
        // A 300 by 200 gradient JPEG, for tests that only need a file with real JPEG content
        // behind a JPEG name.
        ASSERT_TRUE(testjpeg::WriteFile(Path(name).toStdString(), testjpeg::Encode(testjpeg::Gradient(300, 200))));
    }
};

TEST_F(FileDialogTest, PreviewFollowsTheSelection)
{
    Bitmap("fits.bmp", 200, 250);
    Bitmap("wide.bmp", 221, 100);
    Bitmap("tall.bmp", 300, 600);
    picture::CFileBitmapDialog dialog(nullptr, picture::PictureFilter());
    // The placeholder is shown before any selection and for anything that is not a picture; its
    // 220 by 259 size is the box every oversized picture is fitted into.
    const QImage empty = picture::EmptyPreview();
    ASSERT_EQ(empty.size(), QSize(220, 259));
    EXPECT_EQ(dialog.ShownPreview(), empty);

    struct Case {
        const char* name;
        QSize shown;
        QSize green;  // part of the preview covered by the picture
    };
    // shown is the whole preview, green the thumbnail at its top left: a fitting picture shows
    // alone at its size, and a larger one fills a full 220 by 259 preview, e.g. tall.bmp, 300 by
    // 600, becomes a 110 by 220 thumbnail.
    const Case cases[] = {
        {"fits.bmp", QSize(200, 250), QSize(200, 250)},
        {"wide.bmp", QSize(220, 259), QSize(220, 99)},
        {"tall.bmp", QSize(220, 259), QSize(110, 220)},
        {".", QSize(220, 259), QSize(0, 0)},  // a folder
    };
    const QRgb green = QColor(10, 200, 30).rgb();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage& shown = Select(dialog, c.name);
        EXPECT_EQ(shown.size(), c.shown);
        EXPECT_EQ(dialog.PreviewBox()->size(), c.shown);
        if (c.green.isEmpty()) {
            EXPECT_EQ(shown, empty);
            continue;
        }
        // The first and the last thumbnail pixel both being green shows that the thumbnail starts
        // at the top left and reaches exactly the expected size.
        EXPECT_EQ(shown.pixel(0, 0), green);
        EXPECT_EQ(shown.pixel(c.green.width() - 1, c.green.height() - 1), green);
        // Beside and beneath a thumbnail the preview is one plain colour: nothing of the
        // placeholder shows through.
        if (c.shown != c.green) {
            // The placeholder's corner pixel stands for the plain colour that fills the rest of
            // the preview.
            const QRgb plain = empty.pixel(0, 0);
            for (int y = 0; y < shown.height(); ++y)
                for (int x = 0; x < shown.width(); ++x)
                    if (x >= c.green.width() || y >= c.green.height()) {
                        ASSERT_EQ(shown.pixel(x, y), plain) << x << ", " << y;
                    }
        }
    }
    // Accepting a file clears the preview: ShownPreview becomes a null image, not the placeholder.
    dialog.PreviewHook(picture::PreviewMessage::FileAccepted);
    EXPECT_TRUE(dialog.ShownPreview().isNull());
}

TEST_F(FileDialogTest, PreviewShowsOtherFormatsAsTheyWillLoad)
{
    struct Case {
        const char* name;
        const char* format;
        QSize size;
        QSize shown;
        QSize drawn;  // the picture's part: the left half green, the see-through right half white
    };
    // The extensions mix upper and lower case (wide.WEBP), and each file carries the see-through
    // right half written by Picture.
    const Case cases[] = {
        {"fits.png", "png", QSize(200, 250), QSize(200, 250), QSize(200, 250)},
        {"wide.WEBP", "webp", QSize(221, 100), QSize(220, 259), QSize(220, 99)},
        {"tall.tif", "tiff", QSize(300, 600), QSize(220, 259), QSize(110, 220)},
    };
    picture::CFileBitmapDialog dialog(nullptr, picture::PictureFilter());
    const QImage empty = picture::EmptyPreview();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Picture(c.name, c.format, c.size.width(), c.size.height());
        const QImage& shown = Select(dialog, c.name);
        EXPECT_EQ(shown.size(), c.shown);
        EXPECT_EQ(shown.pixel(0, 0), QColor(10, 200, 30).rgb());
        // The drawn part's last pixel lies in the see-through half, so white there shows
        // transparency is laid over white rather than over the placeholder.
        EXPECT_EQ(shown.pixel(c.drawn.width() - 1, c.drawn.height() - 1), qRgb(255, 255, 255));
        // Checked only when the thumbnail is narrower than the preview: wide.WEBP draws 220 of 220
        // columns and is skipped, while tall.tif draws 110, so x 110 is compared with the
        // placeholder.
        if (c.drawn.width() < shown.width()) {
            EXPECT_EQ(shown.pixel(c.drawn.width(), 0), empty.pixel(c.drawn.width(), 0));
        }
    }
    // A file cut short shows the empty preview.
    ASSERT_TRUE(testjpeg::WriteFile(Path("cut.png").toStdString(), {0x89, 'P', 'N', 'G'}));
    // Four bytes decode to nothing, and the preview falls back to the placeholder rather than
    // keeping tall.tif's thumbnail.
    EXPECT_EQ(Select(dialog, "cut.png"), empty);
}

// A picture that takes long to decode does not hold the dialog: the empty preview shows at
// once, and of selections made meanwhile only the last is shown.
TEST_F(FileDialogTest, PreviewsAreDecodedOffTheInterfaceThread)
{
    // A 3000 by 2000 PNG takes long enough to decode that the later selections arrive while it is
    // still pending.
    Picture("large.png", "png", 3000, 2000);
    Bitmap("passed.bmp", 50, 50);
    Picture("last.tif", "tiff", 300, 600);
    picture::CFileBitmapDialog dialog(nullptr, picture::PictureFilter());
    const QImage empty = picture::EmptyPreview();
    // No waiting between the three selections: each one leaves the decode pending and the
    // placeholder on show.
    for (const char* name : {"large.png", "passed.bmp", "last.tif"}) {
        dialog.PreviewHook(picture::PreviewMessage::SelectionChanged, Path(name));
        EXPECT_TRUE(dialog.PreviewPending());
        EXPECT_EQ(dialog.ShownPreview(), empty);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.PreviewPending(); }, 10000));
    const QImage& shown = dialog.ShownPreview();
    EXPECT_EQ(shown.pixel(0, 0), QColor(10, 200, 30).rgb());
    // last.tif, 300 by 600, thumbnails to 110 by 220; x 109, y 219 is the bottom right of its
    // see-through half, white only if last.tif, not large.png or passed.bmp, was the picture
    // finally decoded.
    EXPECT_EQ(shown.pixel(109, 219), qRgb(255, 255, 255));  // the see-through half of the tall one
    // Row 225 lies below the 220-high thumbnail, where the preview keeps the plain colour.
    EXPECT_EQ(shown.pixel(0, 225), empty.pixel(0, 0));
}

TEST_F(FileDialogTest, PreviewShowsJpegsThroughTheCodec)
{
    // The preview decodes this JPEG through the codec library, so the test sets up a program
    // folder that has it and passes that folder's path to CurrentFolder.
    testsupport::ProgramFolder program(true);
    testsupport::CurrentFolder current(program.path);
    // A 3000 by 2000 photo is decoded at an eighth; the gradient's blue grows to the right,
    // its green downwards.
    ASSERT_TRUE(testjpeg::WriteFile(Path("photo.jpg").toStdString(),
                                    testjpeg::Encode(testjpeg::Gradient(3000, 2000), 90, TJSAMP_420)));
    picture::CFileBitmapDialog dialog(nullptr, picture::PictureFilter());
    const QImage& shown = Select(dialog, "photo.jpg");
    // 3000 by 2000 thumbnails to 220 by 146 (220 × 2000 / 3000 = 146.7) inside the full 220 by 259
    // preview.
    ASSERT_EQ(shown.size(), QSize(220, 259));
    // Pixels one step inside the thumbnail's corners: (1, 1) near the top left, (218, 144) near
    // the bottom right of the 146 rows.
    const QRgb topLeft = shown.pixel(1, 1), bottomRight = shown.pixel(218, 144);
    EXPECT_LT(qBlue(topLeft), 12);
    EXPECT_LT(qGreen(topLeft), 12);
    EXPECT_GT(qBlue(bottomRight), 240);
    EXPECT_GT(qGreen(bottomRight), 240);
    // Row 200 is below the thumbnail, so it has the placeholder's plain colour.
    EXPECT_EQ(shown.pixel(0, 200), picture::EmptyPreview().pixel(0, 0));
}

// Waits for the dialog's list to show the folder, then gives the names it lists.
QStringList ListedNames(picture::CFileBitmapDialog& dialog, QListView*& list)
{
    // The list view is found by its object name and handed back so a test can click in it; it
    // stays null when the dialog has no such view.
    list = dialog.findChild<QListView*>("listView");
    if (!list)
        return {};
    auto* model = qobject_cast<QFileSystemModel*>(list->model());
    if (!model)
        return {};
    QModelIndex root = list->rootIndex();
    // Waits for at least one row and nothing left to fetch, so an empty folder times out after
    // five seconds and gives an empty list.
    if (!QTest::qWaitFor([&] { return model->rowCount(root) > 0 && !model->canFetchMore(root); }, 5000))
        return {};
    QTest::qWait(100);  // the model sorts and filters once the folder has been read
    QStringList names;
    for (int row = 0; row < model->rowCount(root); ++row)
        names << model->index(row, 0, root).data().toString();
    // Sorted here, so the comparison does not depend on the view's own order.
    names.sort();
    return names;
}

TEST_F(FileDialogTest, ListsPicturesWhateverTheCaseOfTheirExtension)
{
    Bitmap("a.bmp", 10, 10);
    Bitmap("b.Bmp", 10, 10);
    Bitmap("c.BMP", 10, 10);
    Jpeg("d.JPG");
    Jpeg("e.jpg");
    Jpeg("f.jpeg");
    Jpeg("g.JPEG");
    Jpeg("h.jpe");
    Jpeg("i.Jpe");
    ASSERT_TRUE(testjpeg::WriteFile(Path("j.txt").toStdString(), {'x'}));
    // j.txt, k.jpgx and p.gif must stay out of the list: the patterns match whole extensions only,
    // and gif is not among them.
    ASSERT_TRUE(testjpeg::WriteFile(Path("k.jpgx").toStdString(), {'x'}));
    // l.PNG, m.webp, n.Tif and o.TIFF hold a single byte each yet are listed, since the listing
    // goes by name and not by content.
    for (const char* name : {"l.PNG", "m.webp", "n.Tif", "o.TIFF", "p.gif"})
        ASSERT_TRUE(testjpeg::WriteFile(Path(name).toStdString(), {'x'}));
    picture::CFileBitmapDialog dialog(nullptr, picture::PictureFilter());
    dialog.setDirectory(folder.path());
    dialog.show();
    QListView* list = nullptr;
    // Every case of extension is listed, from a.bmp to i.Jpe, so the patterns are matched without
    // regard to case.
    EXPECT_EQ(ListedNames(dialog, list),
              (QStringList{"a.bmp", "b.Bmp", "c.BMP", "d.JPG", "e.jpg", "f.jpeg", "g.JPEG", "h.jpe", "i.Jpe", "l.PNG",
                           "m.webp", "n.Tif", "o.TIFF"}));
}

TEST_F(FileDialogTest, ClickingAFileShowsItsPreview)
{
    Bitmap("only.bmp", 221, 100);
    picture::CFileBitmapDialog dialog(nullptr, picture::PictureFilter());
    dialog.setDirectory(folder.path());
    dialog.show();
    QListView* list = nullptr;
    ASSERT_EQ(ListedNames(dialog, list), QStringList{"only.bmp"});
    QModelIndex item = list->model()->index(0, 0, list->rootIndex());
    // A real mouse click on the item's centre goes through the view's own selection handling
    // rather than calling PreviewHook directly.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(item).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.PreviewPending(); }, 10000));
    // (219, 98) is the bottom-right pixel of the 220 by 99 thumbnail of the 221 by 100 bitmap.
    EXPECT_EQ(dialog.ShownPreview().pixel(219, 98), QColor(10, 200, 30).rgb());
    // The box keeps the full preview size around that thumbnail.
    EXPECT_EQ(dialog.PreviewBox()->size(), QSize(220, 259));
}

}  // namespace

// The wizard driven offscreen through every step with one picture, the window grabbed at each
// stop and the painting saved: the pictures and the object a restructuring must leave equal.
// Usage: wizard_screens OUT_DIR PICTURE. Run by scripts/screens.sh, not part of the suite.

#include "app/CCatalogDlg.h"
#include "app/CEaselwrightDlg.h"
#include "app/DialogColours.h"
#include "app/MyPaintingsDlg.h"
#include "export/pipeline/ObjectCloner.h"
#include "saved/PaintingEdits.h"
#include "picture/window/CFileBitmapDialog.h"
#include "platform/system/Clock.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/SaveFileDialog.h"
#include "screen/ElementId.h"
#include "screen/Screen.h"
#include "soak/ClickElement.h"
#include "tests/WizardInstallation.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using enum screen::ElementId;

// Owns the one wizard window for the whole run. Run must come before RunMyPaintings, which clones
// the Screens.iff that Run saves, and Close destroys the window while the installation under root
// still exists.
class Driver {
public:
    // Every message is printed and answered Ok, and every dialog is answered Accepted without
    // showing, so nothing blocks the scripted clicks; the window is then ticked once, so step 0 is
    // drawn before the first shot.
    Driver(const fs::path& root, fs::path out)
        : m_out(std::move(out))
    {
        if (!LayOutWizardInstallation(root)) {
            std::fprintf(stderr, "screens: the game folder could not be recorded in the settings\n");
            std::exit(1);
        }
        // Where the saved painting, its variants and the damaged file are all written.
        m_objects = root / "game/GameData/UserObjects";
        // The JPEG codec is looked up in the program folder.
        fs::copy_file(fs::path(PICTORIA_PROGRAM_DIR) / "libpixlode.so", root / "program/libpixlode.so",
                      fs::copy_options::overwrite_existing);
        platform::SetMessageHandler([](const platform::MessageRequest& request) {
            std::fprintf(stderr, "screens: message: %s\n", request.text.c_str());
            return platform::MessageResult::Ok;
        });
        m_dialog = std::make_unique<CEaselwrightDlg>(app::ProgramFolderAt(QDir::currentPath().toStdString()));
        m_dialog->SetDialogRunner([](QDialog&) { return int(QDialog::Accepted); });
        m_dialog->show();
        m_dialog->StopTimer();
        m_dialog->Tick();
    }

    // Each Shot writes OUT_DIR/NAME.png after the click before it, so the pictures follow the
    // wizard step by step.
    void Run(const std::string& picture)
    {
        Shot("step0");
        Click(StartUp);
        Shot("step1");
        Click(NextUp);
        Shot("step2-default");
        // The picture dialog is answered with the given file and reports success without being
        // shown; it must be set before LoadPictureUp is clicked.
        m_dialog->SetPictureDialogRunner([&](picture::CFileBitmapDialog& dialog) {
            dialog.selectFile(QString::fromStdString(picture));
            return true;
        });
        Click(LoadPictureUp);
        Shot("step2-loaded");
        Click(NextUp);
        Shot("step3");
        Click(AutoresizeUp);
        Shot("step3-autoresize");
        Click(NextUp);
        Shot("step4");
        // Two clicks and then one shot, so this picture shows both choices applied together.
        Click(ColorUp);
        Click(TextureUp);
        Shot("step4-colour-texture");
        Click(NextUp);
        Shot("step5");
        Click(NextUp);
        Shot("step6");
        // The save path is fixed so that no file dialog appears; the handler is cleared right
        // after, so later saves are not redirected here.
        platform::SetSaveFileHandler([&](const platform::SaveFileRequest&) -> std::optional<std::string> {
            return (m_objects / "Screens.iff").string();
        });
        Click(SaveUp);
        platform::SetSaveFileHandler(nullptr);
        Shot("after-save");
        // The copy takes an error code, so a save that did not land is reported but the run still
        // goes on.
        std::error_code error;
        fs::copy_file(m_objects / "Screens.iff", m_out / "wizard.iff", fs::copy_options::overwrite_existing, error);
        if (error)
            std::fprintf(stderr, "screens: no saved object: %s\n", error.message().c_str());
    }

    // My Paintings from the start screen, over the painting just saved, a few variants of it
    // and a damaged file: the window, the edit dialog and two refusals. In a folder of their
    // own, so that comparing two builds' stops is not affected.
    void RunMyPaintings()
    {
        m_shots = m_out / "my-paintings";
        fs::create_directories(m_shots);
        // Installed for this method's scope only, so it is removed again when RunMyPaintings
        // returns.
        app::DialogColours colours;
        colours.Install();
        struct Variant {
            const char* file;
            const char* title;
            int price;
        };
        // Three copies of the saved painting differing in title and price; a failed copy is only
        // reported, and the listing then simply lacks it.
        for (const Variant& v :
             {Variant{"Harbour.iff", "Harbour at dusk", 250}, Variant{"Meadow.iff", "Meadow in June", 1200},
              Variant{"Tower.iff", "The old tower", 15000}}) {
            const std::string path = (m_objects / v.file).string();
            if (!saved::ClonePainting((m_objects / "Screens.iff").string(), path, exporter::DrawObjectIdentifier)
                || !saved::SetTitle(path, v.title) || !saved::SetPrice(path, v.price))
                std::fprintf(stderr, "screens: no painting %s\n", v.file);
        }
        // A file that is not an object, so that the listing shows how a damaged file appears.
        std::ofstream(m_objects / "Broken.iff", std::ios::binary) << "not an object";

        // Stays empty until the My Paintings window sets it; the catalog dialog opened by
        // EditSelected comes back through the same runner, which routes it here.
        std::function<int(QDialog&)> answerCatalog;
        // The My Paintings window is driven inline from its runner: shown, read, selected and
        // grabbed, and each edit answered by answerCatalog; returning Accepted closes it, after
        // which Click returns.
        m_dialog->SetDialogRunner([&](QDialog& dialog) {
            if (auto* window = qobject_cast<app::MyPaintingsDlg*>(&dialog)) {
                window->show();
                window->FinishReading();
                SelectFile(*window, "Harbour.iff");
                Grab(*window, "window");
                // The edit dialog, a price it refuses, then one it takes.
                answerCatalog = [&](QDialog& catalog) {
                    catalog.show();
                    Grab(catalog, "edit");
                    auto* price = catalog.findChild<QLineEdit*>(QString::number(CCatalogDlg::kPriceField));
                    price->setText("20000");
                    GrabNextMessage("edit-price-refused");
                    catalog.accept();
                    price->setText("300");
                    catalog.accept();
                    return catalog.result();
                };
                window->EditSelected();
                Grab(*window, "window-edited");
                // A file spoilt after it was listed: the edit is refused and the row says why.
                SelectFile(*window, "Tower.iff");
                // Truncated after it was listed and selected, so the refusal comes at edit time
                // and not while reading.
                std::ofstream(m_objects / "Tower.iff", std::ios::binary | std::ios::trunc) << "cut short";
                answerCatalog = [](QDialog& catalog) {
                    catalog.findChild<QLineEdit*>(QString::number(CCatalogDlg::kPriceField))->setText("100");
                    catalog.accept();
                    return catalog.result();
                };
                // Armed before EditSelected, because the refusal box appears during that call.
                GrabNextMessage("refusal");
                window->EditSelected();
                Grab(*window, "window-refused");
                return int(QDialog::Accepted);
            }
            return answerCatalog && qobject_cast<CCatalogDlg*>(&dialog) ? answerCatalog(dialog)
                                                                        : int(QDialog::Accepted);
        });
        // Without the printing handler, messages show as real boxes that GrabNextMessage can
        // capture.
        platform::SetMessageHandler(nullptr);
        Click(MyPaintingsUp);
        // The runner above captures answerCatalog by reference, and that variable ends with this
        // method, so the plain runner is put back.
        m_dialog->SetDialogRunner([](QDialog&) { return int(QDialog::Accepted); });
    }

    void Close() { m_dialog.reset(); }

private:
    void Click(screen::ElementId id) { ClickElement(*m_dialog, id); }

    // Scans every row comparing the file column; each match is selected, and no match selects
    // nothing.
    static void SelectFile(app::MyPaintingsDlg& window, const char* file)
    {
        for (int row = 0; row < window.Rows(); ++row)
            if (window.List().topLevelItem(row)->text(app::MyPaintingsDlg::FileColumn) == file)
                window.Select(row);
    }

    // Several passes of event processing let pending layout and painting finish before the grab;
    // the file goes under m_shots.
    void Grab(QWidget& widget, const std::string& name)
    {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        widget.grab().save(QString::fromStdString((m_shots / (name + ".png")).string()));
    }

    // The next message box is grabbed and answered as soon as it shows.
    void GrabNextMessage(const std::string& name)
    {
        // Fires 100 ms later; only a QMessageBox that is then the active modal widget is grabbed
        // and accepted, otherwise the miss is printed and nothing is answered.
        QTimer::singleShot(100, [this, name] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                Grab(*box, name);
                box->accept();
            } else {
                std::fprintf(stderr, "screens: no message box for %s\n", name.c_str());
            }
        });
    }

    // Three ticks settle the window before the grab; the picture goes straight into m_out, not
    // into m_shots.
    void Shot(const std::string& name)
    {
        QTest::mouseMove(m_dialog.get(), QPoint(1, 1));  // no hover highlight in the picture
        for (int i = 0; i < 3; ++i)
            m_dialog->Tick();
        m_dialog->grab().save(QString::fromStdString((m_out / (name + ".png")).string()));
    }

    // m_shots stays empty until RunMyPaintings sets it.
    fs::path m_out, m_objects, m_shots;
    std::unique_ptr<CEaselwrightDlg> m_dialog;
};

}  // namespace

int main(int argc, char** argv)
{
    // Exactly two arguments: the output folder and the picture.
    if (argc != 3) {
        std::fprintf(stderr, "usage: wizard_screens OUT_DIR PICTURE\n");
        return 2;
    }
    // Offscreen only when the caller chose no platform, so a real display can still be forced.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Both paths are made absolute first, so later changes of the current directory do not move
    // them.
    const fs::path out = fs::absolute(argv[1]);
    const std::string picture = fs::absolute(argv[2]).string();
    QApplication application(argc, argv);
    // The pauses are scaled to zero, so clicks do not wait.
    platform::SetSleepScale(0);
    fs::create_directories(out);
    // A folder unique to this process, removed before the run and again after it.
    const fs::path root = fs::temp_directory_path() / ("pictoria-screens-" + std::to_string(::getpid()));
    fs::remove_all(root);
    {
        // A scope of its own, so the driver and its window are destroyed before root is removed.
        Driver driver(root, out);
        driver.Run(picture);
        driver.RunMyPaintings();
        driver.Close();
    }
    // Leaves the folder before deleting it, so the current directory never lies inside what is
    // removed.
    fs::current_path(fs::temp_directory_path());
    fs::remove_all(root);
    return 0;
}

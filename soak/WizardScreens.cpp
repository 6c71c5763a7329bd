// The wizard driven offscreen through every step with one picture, the window grabbed at each
// stop and the painting saved: the pictures and the object a restructuring must leave equal.
// Usage: wizard_screens OUT_DIR PICTURE. Run by scripts/screens.sh, not part of the suite.

#include "app/CEaselwrightDlg.h"
#include "picture/CFileBitmapDialog.h"
#include "platform/system/Clock.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/SaveFileDialog.h"
#include "screen/ElementId.h"
#include "screen/Screen.h"
#include "soak/ClickElement.h"
#include "tests/WizardInstallation.h"

#include <QApplication>
#include <QTest>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using enum screen::ElementId;

class Driver {
public:
    Driver(const fs::path& root, fs::path out)
        : m_out(std::move(out))
    {
        if (!LayOutWizardInstallation(root)) {
            std::fprintf(stderr, "screens: the game folder could not be recorded in the settings\n");
            std::exit(1);
        }
        m_objects = root / "game/GameData/UserObjects";
        // The JPEG codec is looked up in the program folder.
        fs::copy_file(fs::path(PICTORIA_PROGRAM_DIR) / "libpixlode.so", root / "program/libpixlode.so",
                      fs::copy_options::overwrite_existing);
        platform::SetMessageHandler([](const platform::MessageRequest& request) {
            std::fprintf(stderr, "screens: message: %s\n", request.text.c_str());
            return platform::MessageResult::Ok;
        });
        m_dialog = std::make_unique<CEaselwrightDlg>();
        m_dialog->SetDialogRunner([](QDialog&) { return int(QDialog::Accepted); });
        m_dialog->show();
        m_dialog->Tick();
    }

    void Run(const std::string& picture)
    {
        Shot("step0");
        Click(StartUp);
        Shot("step1");
        Click(NextUp);
        Shot("step2-default");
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
        Click(ColorUp);
        Click(TextureUp);
        Shot("step4-colour-texture");
        Click(NextUp);
        Shot("step5");
        Click(NextUp);
        Shot("step6");
        platform::SetSaveFileHandler([&](const platform::SaveFileRequest&) -> std::optional<std::string> {
            return (m_objects / "Screens.iff").string();
        });
        Click(SaveUp);
        platform::SetSaveFileHandler(nullptr);
        Shot("after-save");
        std::error_code error;
        fs::copy_file(m_objects / "Screens.iff", m_out / "wizard.iff", fs::copy_options::overwrite_existing, error);
        if (error)
            std::fprintf(stderr, "screens: no saved object: %s\n", error.message().c_str());
    }

    void Close() { m_dialog.reset(); }

private:
    void Click(screen::ElementId id) { ClickElement(*m_dialog, id); }

    void Shot(const std::string& name)
    {
        QTest::mouseMove(m_dialog.get(), QPoint(1, 1));  // no hover highlight in the picture
        for (int i = 0; i < 3; ++i)
            m_dialog->Tick();
        m_dialog->grab().save(QString::fromStdString((m_out / (name + ".png")).string()));
    }

    fs::path m_out, m_objects;
    std::unique_ptr<CEaselwrightDlg> m_dialog;
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: wizard_screens OUT_DIR PICTURE\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const fs::path out = fs::absolute(argv[1]);
    const std::string picture = fs::absolute(argv[2]).string();
    QApplication application(argc, argv);
    platform::SetSleepScale(0);
    fs::create_directories(out);
    const fs::path root = fs::temp_directory_path() / ("pictoria-screens-" + std::to_string(::getpid()));
    fs::remove_all(root);
    {
        Driver driver(root, out);
        driver.Run(picture);
        driver.Close();
    }
    fs::current_path(fs::temp_directory_path());
    fs::remove_all(root);
    return 0;
}

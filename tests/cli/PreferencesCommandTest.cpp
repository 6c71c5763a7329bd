// `pictoria-cli export` starts from what the wizard's Preferences window sets, and its options
// override it.

#include "CliRun.h"
#include "platform/settings/Preferences.h"
#include "tests/TempFolder.h"

#include <QByteArray>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

}  // namespace

TEST(PreferencesCommand, ExportStartsFromThePreferencesAndItsOptionsOverrideThem)
{
    TempFolder temp("pictoria-cli-preferences");
    ASSERT_FALSE(temp.Path().empty());
    const fs::path folder = temp.Path();
    fs::create_directories(folder / "config");
    fs::copy_file(std::string(PICTORIA_PROGRAM_DIR) + "/Landscape/Default.bmp", folder / "shore.bmp");
    // The variable is saved, then pointed at folder/config so that WriteNewPaintingValues writes
    // there and not into the real configuration.
    const bool wasSet = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    const QByteArray before = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString((folder / "config").string()));
    const bool written = platform::WriteNewPaintingValues({.style = "Portrait",
                                                           .colour = "4",
                                                           .texture = "Metal",
                                                           .title = "Caf\u00e9",
                                                           .price = "900",
                                                           .description = "Two\r\nlines"});
    // The variable is restored before ASSERT_TRUE, because a failing assertion returns at once and
    // would leave it changed for any later test.
    if (wasSet)
        qputenv("XDG_CONFIG_HOME", before);
    else
        qunsetenv("XDG_CONFIG_HOME");
    ASSERT_TRUE(written);
    const std::string preferences = "XDG_CONFIG_HOME='" + (folder / "config").string() + "'";
    // folder/none is never created, so an export run with this environment finds no preferences
    // and takes every value from its options.
    const std::string none = "XDG_CONFIG_HOME='" + (folder / "none").string() + "'";

    // Each run sets a trace name, a shell environment prefix, extra export options, an output
    // folder and the title the catalog must show.
    const struct {
        const char* name;
        std::string environment, options, out, title;
    } runs[] = {
        {"as Preferences sets it", preferences, "", "set", "Caf\u00e9"},
        {"the same given as options", none,
         "--style Portrait --colour 4 --texture Metal --title 'Caf\u00e9' --price 900 --description 'Two\r\nlines'",
         "given", "Caf\u00e9"},
        {"options override", preferences, "--style Landscape --title Other", "override", "Other"},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.name);
        const CliRun exported =
            RunCliIn(folder, "export --jobs 1 " + run.options + " --out " + run.out + " shore.bmp", run.environment);
        ASSERT_EQ(exported.status, 0) << exported.output;
        const std::string catalog = RunCliIn(folder, "catalog " + run.out + "/shore.iff").output;
        EXPECT_TRUE(catalog.starts_with("name: " + run.title + "\ndescription: Two")) << catalog;
        // The price 900 must show in the list output, whether it came from the preferences or from
        // --price.
        EXPECT_NE(RunCliIn(folder, "list " + run.out).output.find("900"), std::string::npos);
    }
    const auto sprite = [&](const std::string& out) {
        return RunCliIn(folder, "iff get " + out + "/shore.iff SPR2 100").output;
    };
    const std::string set = sprite("set");
    // More than 1000 bytes means a real sprite came back, so the equality and inequality checks
    // below compare drawings rather than two empty outputs.
    EXPECT_GT(set.size(), 1000u);
    EXPECT_EQ(set, sprite("given")) << "the same painting, drawn alike";
    // The override run asks for style Landscape, so its drawing must differ from the other two.
    EXPECT_NE(set, sprite("override"));

    const CliRun help = RunCliIn(folder, "export --help", preferences);
    // The help text must mention the Preferences that export starts from.
    EXPECT_NE(help.output.find("Preferences"), std::string::npos) << help.output;
}

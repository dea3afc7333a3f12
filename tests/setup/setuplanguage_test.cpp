/*
 * Looks up setup texts by their German wording. With the English flag set, the catalogue's
 * translation comes back. Without it, or when the catalogue has no entry, the German text itself
 * is returned.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "setup/qtsetupui.h"
#include "setup/setuplanguage.h"

namespace temparix::setup::test {
namespace {

// The installer speaks English from its own catalogue, built into the program.
TEST(SetupLanguage, EnglishComesFromTheCatalogueAndGermanIsTheText) {
    int argc = 1;
    char program[] = "setup";
    char* argv[] = {program, nullptr};
    QCoreApplication app(argc, argv);
    LoadSetupCatalogue();
    EXPECT_EQ(SetupTr("Installation fertig.", true), QStringLiteral("Installation finished."));
    EXPECT_EQ(SetupTr("Installation fertig.", false), QStringLiteral("Installation fertig."));
    EXPECT_EQ(SetupTr("Lösche %s...", true), QStringLiteral("Delete %s..."));
    EXPECT_EQ(SetupTr("nicht im Katalog", true), QStringLiteral("nicht im Katalog"));
    bool english = true;
    QtSetupUi ui(nullptr, nullptr, nullptr, english);
    EXPECT_EQ(ui.Text("Deinstallation abgeschlossen."), "Deinstallation finished.");
    // The ui was made with this variable and follows its current value: changing it here, without
    // making a new QtSetupUi, puts the next Text call back into German.
    english = false;
    EXPECT_EQ(ui.Text("Deinstallation abgeschlossen."), "Deinstallation abgeschlossen.");
}

}  // namespace
}  // namespace temparix::setup::test

/*
 * Finds texts by their German wording; German skips the catalogue, and a text with no English
 * entry comes back in German. Loading needs an existing application object.
 */
#include "setup/setuplanguage.h"

#include <QCoreApplication>
#include <QTranslator>

namespace temparix::setup {

void LoadSetupCatalogue() {
    static QTranslator english;
    if (english.isEmpty() && english.load(QStringLiteral("setup_en"), QStringLiteral(":/i18n")))
        QCoreApplication::installTranslator(&english);
}

QString SetupTr(const char* german, bool english) {
    return english ? QCoreApplication::translate("Setup", german) : QString::fromUtf8(german);
}

}  // namespace temparix::setup

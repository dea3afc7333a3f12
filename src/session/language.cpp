#include "session/language.h"

#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QTranslator>

namespace temparix {

std::unique_ptr<QTranslator>& Language::Translator() {
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

std::unique_ptr<QTranslator>& Language::ToolkitTranslator() {
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

void Language::Replace(std::unique_ptr<QTranslator>& slot, const QString& file,
                       const QString& folder) {
    auto next = std::make_unique<QTranslator>();
    // An empty name or a failed load leaves null, which empties the slot below.
    if (file.isEmpty() || !next->load(file, folder)) next.reset();
    // Installing and removing translators sends every widget a LanguageChange event.
    if (slot) QCoreApplication::removeTranslator(slot.get());
    // Qt takes no ownership of an installed translator, so the slot must keep it alive.
    slot = std::move(next);
    if (slot) QCoreApplication::installTranslator(slot.get());
}

QString& Language::CurrentName() {
    static QString name = QStringLiteral("deutsch");
    return name;
}

void Language::Set(const QString& name) {
    const bool german = name == QLatin1String("deutsch");
    CurrentName() = german ? QStringLiteral("deutsch") : QStringLiteral("english");
    Replace(Translator(), german ? QStringLiteral("temparix_de") : QStringLiteral("temparix_en"),
            QStringLiteral(":/i18n"));
    // The toolkit's own dialogs and buttons (file and colour choosers, Yes and
    // No) speak the same language; English is their own. A program with the
    // toolkit linked in carries its catalogue; elsewhere it is the system's.
    const bool carried = QFile::exists(QStringLiteral(":/i18n/qtbase_de.qm"));
    Replace(
        ToolkitTranslator(),
        !german   ? QString()
        : carried ? QStringLiteral("qtbase_de")
                  : QStringLiteral("qt_de"),
        carried ? QStringLiteral(":/i18n") : QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

QString Language::Name() {
    return CurrentName();
}

QLocale Language::Locale() {
    return IsGerman() ? QLocale(QLocale::German, QLocale::Germany)
                      : QLocale(QLocale::English, QLocale::UnitedKingdom);
}

bool Language::IsGerman() {
    return CurrentName() == QLatin1String("deutsch");
}

QString Language::Text(const char* key) {
    // A key without a translation comes back unchanged.
    return QCoreApplication::translate("Keys", key);
}

}  // namespace temparix

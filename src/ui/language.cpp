/*
 * Keeps the program's one active language and swaps the Qt translator that belongs to it. Name and
 * translator are function-local statics, made at first use and shared by all callers.
 */
#include "ui/language.h"

#include <QCoreApplication>
#include <QTranslator>

namespace temparix {

std::unique_ptr<QTranslator>& Language::Translator() {
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

QString& Language::CurrentName() {
    static QString name = QStringLiteral("deutsch");
    return name;
}

void Language::Set(const QString& name) {
    const bool german = name == QLatin1String("deutsch");
    // Every name but "deutsch" becomes "english", and the name changes even when the translation
    // fails to load.
    CurrentName() = german ? QStringLiteral("deutsch") : QStringLiteral("english");
    auto next = std::make_unique<QTranslator>();
    if (!next->load(german ? QStringLiteral(":/i18n/temparix_de.qm")
                           : QStringLiteral(":/i18n/temparix_en.qm")))
        next.reset();
    // Installing and removing translators sends every widget a LanguageChange event.
    if (Translator()) QCoreApplication::removeTranslator(Translator().get());
    // This destroys the old translator, so it has to be removed from the application before.
    Translator() = std::move(next);
    if (Translator()) QCoreApplication::installTranslator(Translator().get());
}

QString Language::Name() {
    return CurrentName();
}

bool Language::IsGerman() {
    return CurrentName() == QLatin1String("deutsch");
}

// Without a matching translation Qt returns the key itself.
QString Language::Text(const char* key) {
    return QCoreApplication::translate("Keys", key);
}

}  // namespace temparix

#pragma once

#include <QCoreApplication>
#include <QLocale>
#include <QString>
#include <memory>

class QTranslator;

namespace temparix {

// The user-interface language. German is the language the texts are written
// in; English comes from a translation. Keyed texts ("Ja", "T4",
// "Transparenz") are looked up in the active language's table. Switching
// retranslates every window at once through Qt's language-change event.
class Language {
  public:
    // "deutsch" selects German; any other name English.
    static void Set(const QString& name);
    static QString Name();  // "deutsch" or "english"
    static bool IsGerman();
    // Dates and numbers as the active language writes them.
    static QLocale Locale();
    // A keyed text of the active language.
    static QString Text(const char* key);

  private:
    static std::unique_ptr<QTranslator>& Translator();
    static std::unique_ptr<QTranslator>& ToolkitTranslator();
    static void Replace(std::unique_ptr<QTranslator>& slot, const QString& file,
                        const QString& folder);
    static QString& CurrentName();
};

// Keyed texts and the texts the parts below the views send up to be shown
// ("Excel ist nicht aktiv!"): Keys::tr("T4") in the views; where a text
// starts below them, QT_TRANSLATE_NOOP("Keys", ...) marks it.
struct Keys {
    Q_DECLARE_TR_FUNCTIONS(Keys)
};

}  // namespace temparix

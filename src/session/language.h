#pragma once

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
    // A keyed text of the active language.
    static QString Text(const char* key);

  private:
    static std::unique_ptr<QTranslator>& Translator();
    static std::unique_ptr<QTranslator>& ToolkitTranslator();
    static void Replace(std::unique_ptr<QTranslator>& slot, const QString& file,
                        const QString& folder);
    static QString& CurrentName();
};

// Shorthand for keyed texts.
inline QString Tr(const char* key) {
    return Language::Text(key);
}

}  // namespace temparix

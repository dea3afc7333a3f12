#pragma once

#include <QCoreApplication>

#include "session/language.h"

namespace temparix::test {

// Switches the program's language with its real catalogues, as the language
// menu does; makes the application object translators need when a test has none.
inline void UseLanguage(const char* name) {
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char program[] = "test";
        static char* argv[] = {program, nullptr};
        static QCoreApplication app(argc, argv);
    }
    Language::Set(QString::fromLatin1(name));
}

}  // namespace temparix::test

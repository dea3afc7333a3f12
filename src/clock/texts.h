#pragma once

// Marks a text that a view shows in the user's language: the catalogue tools
// find it in the source, and the view looks it up in the "Keys" context. The
// plain C++ parts use the mark without Qt; with Qt it is Qt's own.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, text) text
#endif

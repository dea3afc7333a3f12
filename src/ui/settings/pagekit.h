#pragma once

#include <QString>
#include <vector>

class QComboBox;
class QObject;
class QWidget;

namespace temparix {

// The pages' texts are written in German beside the control they belong to,
// marked for the catalogue with QT_TRANSLATE_NOOP("Settings", ...); the dialog
// shows them in the active language at each showing and language change.
inline constexpr char kPageTexts[] = "Settings";
void Say(QObject* control, const char* text);
void Hint(QWidget* control, const char* text);
// A text of the pages in the active language.
QString Said(const char* text);
// A list's entries; the list keeps its selection when they change language.
void SayEntries(QComboBox* list, const std::vector<const char*>& texts);
// Sets every text and hint below `root` in the active language.
void SayAll(QWidget* root);

}  // namespace temparix

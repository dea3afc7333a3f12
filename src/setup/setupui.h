#pragma once

#include <string>
#include <vector>

// Marks a text for the installer's catalogue; the window looks it up in the
// "Setup" context. The steps use the mark without Qt; with Qt it is Qt's own.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, text) text
#endif

namespace temparix::setup {

// What installing and uninstalling ask of the window that shows them.
class SetupUi {
  public:
    enum Answer { Yes = 6, No = 7, Cancel = 2 };
    virtual ~SetupUi() = default;
    virtual void Status(const std::string& text) = 0;   // shown at once
    virtual void Progress(int value) = 0;               // 0..100, shown at once
    virtual void Note(const std::string& text) = 0;     // a note with an OK button
    virtual int Question(const std::string& text) = 0;  // Yes, No or Cancel
    virtual void Pause(int milliseconds) = 0;
    // The active language's text for a German text marked for the catalogue.
    virtual std::string Text(const std::string& german) = 0;
};

// A translated text with its %s and %d fields filled in order. The text is
// never used as a printf format, whatever a translation holds.
inline std::string FillText(const std::string& format, const std::vector<std::string>& values) {
    std::string out;
    size_t next = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size() &&
            (format[i + 1] == 's' || format[i + 1] == 'd') && next < values.size()) {
            out += values[next++];
            ++i;
        } else {
            out += format[i];
        }
    }
    return out;
}

}  // namespace temparix::setup

#pragma once

#include <QWidget>

#include "settings/settings.h"

namespace temparix {

// A page of the settings dialog that owns its controls and its rules: it
// shows the settings (Load), puts the user's choices back (Apply) and says
// its texts in the active language (Retranslate). Values a plain binding row
// covers stay in the dialog's table; a page keeps what needs rules of its own.
class SettingsPage : public QWidget {
  public:
    // `name`: the page's object name ("TabSheet8"); every page has the stack's size.
    explicit SettingsPage(const char* name) {
        setObjectName(QLatin1String(name));
        setFixedSize(456, 460);
    }
    virtual void Load(const Settings& settings) = 0;
    virtual void Apply(Settings& settings) = 0;
    virtual void Retranslate() {}
};

}  // namespace temparix

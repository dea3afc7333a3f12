#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/hotkeydialog.h"

class QPushButton;
class QStackedWidget;
class QTimer;
class QTreeWidget;
class QLineEdit;

namespace temparix {

class ActionsPage;
class AdapterPage;
class Autostart;
class AutostartPage;
class ColourSwatch;
class NoisePage;
class OthersPage;
class PresetDialog;
class SettingsHost;
class SettingsPage;
class SurfacePage;
struct TimeCopy;

// The settings dialog ("Einstellungen"): a tree of ten pages over the
// session's settings in memory, with Apply, Cancel and Close. Made once and
// reused; the pages keep their controls between openings. It reads and
// writes only the settings record and asks the session, through its host,
// for every effect beyond it; the profile key is written only by a profile
// switch or "Profil speichern".
class SettingsDialog final : public QDialog {
    Q_OBJECT
  public:
    enum Page {
        kSurface = 1,
        kPrecision,
        kActions,
        kHotkeys,
        kAutostart,
        kSerial,
        kAdapter,
        kNoise,
        kProfiles,
        kOthers,
        kLive,
        kStation
    };

    SettingsDialog(SettingsHost& host, PresetDialog& preset, HotkeyDialog& hotkeys,
                   std::unique_ptr<Autostart> autostart, std::vector<std::string> ports,
                   QWidget* owner = nullptr);
    ~SettingsDialog() override;

    // Showing, the modal run, Closing.
    void Open();
    // Every page shows the settings; the clock shows what they say.
    void FillControls();
    void ShowPage(int page);
    void Apply();
    void UpdateDialogCaption();
    // The font preview's tick (every 100 ms while open).
    void FontPreviewTick();
    bool previewRunning() const;
    // The cover routine shows the picture's thumbnail in picture mode and the
    // colour swatch otherwise.
    void ShowCoverChoice(int mode, const QString& picture);

    bool armed() const { return armed_; }
    bool digitsChanged() const { return digitsChanged_; }
    bool targetTouched() const { return targetTouched_; }
    int skinChoice() const;
    int coverMode() const;
    QPushButton* applyButton() const { return apply_; }
    QPushButton* closeButton() const { return close_; }
    QPushButton* cancelButton() const { return cancel_; }
    QTreeWidget* tree() const { return tree_; }
    int shownPage() const;
    // Another profile was loaded: every page shows it, Apply as it was.
    void ProfileLoaded();
    // The noise page: its box set and its click behaviour run; the level bar
    // and lamps; the threshold slider's position (0..50).
    void SetNoiseBox(bool on);
    void ShowNoiseLevel(unsigned level, bool loud, bool stopped);

    // For the pages: the host, a user's change while armed enables Apply,
    // the changes an Apply reacts to, and the pickers.
    SettingsHost& host() const { return host_; }
    void Changed();
    void NoteDigitsChanged() { digitsChanged_ = true; }
    void NoteTargetTouched() { targetTouched_ = true; }
    void PickColour(ColourSwatch* swatch, QColor start, const std::function<void()>& then = {});
    void PickFile(QLineEdit* field, const char* title, const QStringList& filters, int selected,
                  const std::function<void()>& then = {});
    void PickTime(TimeCopy& copy);
    std::optional<KeyCombination> PickHotkey(KeyCombination current);

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void Retranslate();
    void Closing();

    SettingsHost& host_;
    PresetDialog& preset_;
    HotkeyDialog& hotkeyDialog_;

    bool armed_ = false;
    bool digitsChanged_ = false;
    bool targetTouched_ = false;
    std::string rememberedFont_;
    std::optional<QString> lastPreviewed_;
    QTimer* fontPreviewTimer_ = nullptr;

    QTreeWidget* tree_ = nullptr;
    QStackedWidget* stack_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* apply_ = nullptr;
    QPushButton* close_ = nullptr;
    std::vector<SettingsPage*> pages_;  // in tree order
    SurfacePage* surface_ = nullptr;
    AutostartPage* autostart_ = nullptr;
    NoisePage* noise_ = nullptr;
    OthersPage* others_ = nullptr;
    AdapterPage* adapter_ = nullptr;
};

}  // namespace temparix

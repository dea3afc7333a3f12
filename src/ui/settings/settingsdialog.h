#pragma once

#include <QDateTime>
#include <QDialog>
#include <QFrame>
#include <QList>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "clock/preset.h"
#include "settings/settings.h"
#include "ui/settings/colourswatch.h"

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QFontComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QStackedWidget;
class QTimeEdit;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

class QProgressBar;
class QLabel;

namespace temparix {

class Autostart;
class HotkeyDialog;
class NoisePage;
class OthersPage;
class ProfilesPage;
class PresetDialog;
class SettingsHost;

// How one control shows one setting: FillControls and Apply walk a table of these.
struct Binding {
    enum Kind { Box, Index, Radio, Colour, File } kind;
    explicit Binding(Kind k) : kind(k) {}
    QWidget* control = nullptr;
    int32_t Settings::*dword = nullptr;
    bool Settings::*flag = nullptr;
    std::string Settings::*text = nullptr;
    int offset = 0;  // Index: the list's index is the value minus this
    // Radio: the buttons and the value each stands for; the button a stored
    // value selects (-1 for none; by default the one standing for it).
    QList<QAbstractButton*> radios;
    std::vector<int32_t> values;
    std::function<int(int32_t)> buttonFor;
};

// A time edited through the preset dialog: a label and its "..." button.
struct TimeCopy {
    int32_t Settings::*parts[4];
    PresetTime time;
    QLabel* label = nullptr;
    QPushButton* button = nullptr;
};

// The settings dialog ("Einstellungen"): a tree of ten pages over the
// window's settings in memory, with Apply, Cancel and Close. Made once and
// reused; it keeps its controls between openings. It reads and writes only
// the settings record and asks the window, through its host, for every
// effect beyond it; the profile key is written only by a profile switch or
// "Profil speichern".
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
        kOthers
    };
    // The six hotkey fields in page order; the number is the one SetHotkey gets.
    enum Hotkey { kStartStop, kSendKey, kReset, kLap, kTransparent, kCopyTime, kHotkeyCount };

    SettingsDialog(SettingsHost& host, PresetDialog& preset, HotkeyDialog& hotkeys,
                   std::unique_ptr<Autostart> autostart, std::vector<std::string> ports,
                   QWidget* owner = nullptr);
    ~SettingsDialog() override;

    // Showing, the modal run, Closing.
    void Open();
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
    int skinChoice() const { return skinChoice_; }
    int coverMode() const { return coverMode_; }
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
    int NoiseThreshold() const;

  protected:
    void changeEvent(QEvent* event) override;

  private:
    friend class SettingsPages;
    friend class NoisePage;
    friend class OthersPage;
    friend class ProfilesPage;

    void Changed();  // a user's change while armed enables Apply
    void Retranslate();
    void Closing();
    void PickColour(ColourSwatch* swatch, QColor start, const std::function<void()>& then = {});
    void PickFile(QLineEdit* field, const char* title, const QStringList& filters, int selected,
                  const std::function<void()>& then = {});
    void PickTime(TimeCopy& copy);
    void ShowTime(TimeCopy& copy);
    void EditHotkey(Hotkey which);
    void ShowHotkeys();
    void UpdatePrecisionBoxes();
    void UpdateEnabling();
    void FillTarget();

    SettingsHost& host_;
    PresetDialog& preset_;
    HotkeyDialog& hotkeyDialog_;
    std::unique_ptr<Autostart> autostart_;

    bool armed_ = false;
    bool digitsChanged_ = false;
    bool targetTouched_ = false;
    std::string rememberedFont_;
    int skinChoice_ = 4;
    int coverMode_ = 0;
    QString pickedPicture_;
    std::optional<QString> lastPreviewed_;
    QTimer* fontPreviewTimer_ = nullptr;
    bool targetShowable_ = true;  // the stored target is a date the pickers hold
    QDateTime filledTarget_;

    std::vector<Binding> bindings_;
    std::array<TimeCopy, 4> times_{};  // action, start, blink, stop

    QTreeWidget* tree_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* apply_ = nullptr;
    QPushButton* close_ = nullptr;

  public:
    // The controls with rules of their own, by the names the pages give them.
    struct Controls {
        ColourSwatch* digits = nullptr;
        ColourSwatch* background = nullptr;
        ColourSwatch* blink = nullptr;
        QFontComboBox* font = nullptr;
        QComboBox* skin = nullptr;
        QCheckBox* cover = nullptr;
        ColourSwatch* coverColour = nullptr;
        QPushButton* coverPicture = nullptr;
        QLabel* thumbnail = nullptr;
        QRadioButton* decimal = nullptr;
        QRadioButton* forty = nullptr;
        QCheckBox* tenths = nullptr;
        QCheckBox* hundredths = nullptr;
        QCheckBox* thousandths = nullptr;
        QComboBox* hourDigits = nullptr;
        QLineEdit* sound = nullptr;
        QLineEdit* program = nullptr;
        QCheckBox* excelStop = nullptr;
        QComboBox* excelStopMove = nullptr;
        QCheckBox* excelLap = nullptr;
        QComboBox* excelLapMove = nullptr;
        QCheckBox* excelNewLine = nullptr;
        std::array<QLineEdit*, kHotkeyCount> hotkeyFields{};
        std::array<QPushButton*, kHotkeyCount> hotkeyButtons{};
        QCheckBox* autostart = nullptr;
        QCheckBox* startWith = nullptr;
        QRadioButton* up = nullptr;
        QRadioButton* down = nullptr;
        QCheckBox* target = nullptr;
        QDateEdit* targetDate = nullptr;
        QTimeEdit* targetTime = nullptr;
        QCheckBox* daily = nullptr;
        QCheckBox* serial = nullptr;
        QComboBox* port = nullptr;
        QLineEdit* adapter = nullptr;
    } c;
    bool filledOnce_ = false;  // the controls were filled before (at the making)
    NoisePage* noisePage_ = nullptr;
    OthersPage* othersPage_ = nullptr;
    ProfilesPage* profilesPage_ = nullptr;
};

}  // namespace temparix

/*
 * Edits the noise control's settings and drives the recording while the dialog is still open. Box,
 * input and sliders are rows that LoadRows() and ApplyRows() carry; the rule buttons are
 * translated by hand between check marks and small numbers in Load() and Apply(). Click() keeps
 * the rule buttons consistent, as Qt's own exclusion is switched off for them. The box and the
 * recording are kept in step through BoxClicked(), which the user's click, SetBox() and Load() all
 * reach.
 */
#include "ui/settings/noisepage.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QSlider>

#include "session/settingshost.h"
#include "ui/settings/pagekit.h"
#include "ui/settings/settingsdialog.h"

namespace temparix {

NoisePage::NoisePage(SettingsDialog& d, SettingsHost& host)
    : SettingsPage("TabSheet8", d), host_(host) {
    QWidget* page = this;
    QVBoxLayout* col = Column();
    col->setSpacing(2);
    box_ = Box(page, col, "suiCheckBox22",
               QT_TRANSLATE_NOOP("Settings", "Geräusch-Steuerung aktivieren"),
               &Settings::noiseControl);
    QHBoxLayout* channel = Row(col);
    Text(page, channel, QT_TRANSLATE_NOOP("Settings", "Auszuwertender Kanal:"));
    // Starts without entries, so its current index is -1 until ListInputs() has filled it.
    input_ = List(page, channel, "InputChannelsComboBox", {}, &Settings::noiseInput);
    input_->setMinimumWidth(200);
    channel->addStretch();
    // Makes a labelled slider from 0 to `max` and binds its position to the given Settings member
    // as a row.
    auto slider = [&](const char* name, int max, int32_t Settings::*value, const char* text) {
        QHBoxLayout* row = Row(col);
        QLabel* label = Text(page, row, text);
        label->setFixedWidth(120);
        auto* s = new QSlider(Qt::Horizontal, page);
        s->setObjectName(QLatin1String(name));
        s->setRange(0, max);
        row->addWidget(s);
        Watch(s);
        Binding b{Binding::Index};
        b.control = s;
        b.dword = value;
        AddRow(b);
        return s;
    };
    volume_ = slider("noiseVolume", 20, &Settings::noiseVolume,
                     QT_TRANSLATE_NOOP("Settings", "Lautstärke:"));
    threshold_ = slider("noiseLevel", 50, &Settings::noiseThreshold,
                        QT_TRANSLATE_NOOP("Settings", "Schaltschwelle:"));
    // clicked() is not emitted by setChecked(), so filling the box from the settings starts no
    // recording here; code that sets the box calls BoxClicked() itself.
    QObject::connect(box_, &QCheckBox::clicked, this, [this] { BoxClicked(); });
    // The slider's threshold counts at once, before the dialog is applied.
    QObject::connect(threshold_, &QSlider::valueChanged, this,
                     [this](int value) { host_.TryNoiseThreshold(value); });
    QObject::connect(volume_, &QSlider::valueChanged, this, [this](int value) {
        // The volume reaches the recording input at once, but only with the box ticked; otherwise
        // the slider's position just waits for Apply().
        if (box_->isChecked()) host_.SetRecordingInput(input_->currentIndex(), value);
    });
    // The level meter: a bar 0..1000 and two lamps, green when loud, red when quiet.
    QHBoxLayout* meter = Row(col);
    levelBar_ = new QProgressBar(page);
    levelBar_->setObjectName(QStringLiteral("suiProgressBar1"));
    levelBar_->setRange(0, 1000);
    levelBar_->setValue(0);
    levelBar_->setTextVisible(false);
    levelBar_->setMaximumHeight(12);
    meter->addWidget(levelBar_);
    auto lamp = [&](const char* name, const char* colour) {
        auto* l = new QLabel(page);
        l->setObjectName(QLatin1String(name));
        l->setFixedSize(12, 12);
        l->setStyleSheet(QStringLiteral("background:%1;border-radius:6px;").arg(colour));
        meter->addWidget(l);
        return l;
    };
    green_ = lamp("Green", "#1fbf3f");
    red_ = lamp("Red", "#d02020");

    // Every radio button here is its own: the exclusions are the page's rules.
    auto radio = [&](QWidget* parent, QBoxLayout* into, const char* name, const char* text) {
        QRadioButton* r = Radio(parent, into, name, text);
        // Qt would make all radio buttons with the same parent exclude each other. The lap modes
        // and the lap triggers share the group box `lap`, so choosing a trigger would clear the
        // mode. It would also keep the last checked button of a group from being cleared, which
        // Click() and Load() need.
        r->setAutoExclusive(false);
        Watch(r);
        QObject::connect(r, &QRadioButton::clicked, this, [this, r] { Click(r); });
        return r;
    };
    auto* startStop = new QGroupBox(page);
    Say(startStop, QT_TRANSLATE_NOOP("Settings", " Start/Stop-Aktionen "));
    auto* sl = new QGridLayout(startStop);
    sl->setVerticalSpacing(0);
    auto* modes = new QVBoxLayout;
    ssNone_ =
        radio(startStop, modes, "suiRadioButton21", QT_TRANSLATE_NOOP("Settings", "Keine Aktion"));
    ssOnce_ = radio(startStop, modes, "suiRadioButton15",
                    QT_TRANSLATE_NOOP("Settings", "Einmalige Aktion:"));
    ssRepeat_ = radio(startStop, modes, "suiRadioButton16",
                      QT_TRANSLATE_NOOP("Settings", "Wiederholte Aktion:"));
    // The modes span both grid rows, beside the group for a rising level and the one for a falling
    // level.
    sl->addLayout(modes, 0, 0, 2, 1);
    auto* above = new QGroupBox(startStop);
    Say(above, QT_TRANSLATE_NOOP("Settings", " Bei Überschreiten des Pegels "));
    auto* al = new QHBoxLayout(above);
    aboveStart_ = radio(above, al, "suiRadioButton17", QT_TRANSLATE_NOOP("Settings", "Starten"));
    aboveStop_ = radio(above, al, "suiRadioButton18", QT_TRANSLATE_NOOP("Settings", "Stoppen"));
    sl->addWidget(above, 0, 1);
    auto* below = new QGroupBox(startStop);
    Say(below, QT_TRANSLATE_NOOP("Settings", " Bei Unterschreiten des Pegels "));
    auto* bl = new QHBoxLayout(below);
    belowStart_ = radio(below, bl, "suiRadioButton19", QT_TRANSLATE_NOOP("Settings", "Starten"));
    belowStop_ = radio(below, bl, "suiRadioButton20", QT_TRANSLATE_NOOP("Settings", "Stoppen"));
    sl->addWidget(below, 1, 1);
    col->addWidget(startStop);

    auto* lap = new QGroupBox(page);
    Say(lap, QT_TRANSLATE_NOOP("Settings", " Zwischenzeit-Aktionen "));
    auto* ll = new QGridLayout(lap);
    ll->setVerticalSpacing(0);
    auto* lapModes = new QVBoxLayout;
    lapNone_ =
        radio(lap, lapModes, "suiRadioButton22", QT_TRANSLATE_NOOP("Settings", "Keine Aktion"));
    lapOnce_ = radio(lap, lapModes, "suiRadioButton23",
                     QT_TRANSLATE_NOOP("Settings", "Einmalige Aktion:"));
    lapRepeat_ = radio(lap, lapModes, "suiRadioButton24",
                       QT_TRANSLATE_NOOP("Settings", "Wiederholte Aktion:"));
    ll->addLayout(lapModes, 0, 0, 3, 1);
    auto* levels = new QVBoxLayout;
    lapAbove_ = radio(lap, levels, "suiRadioButton25",
                      QT_TRANSLATE_NOOP("Settings", "Bei Überschreiten des Pegels"));
    lapBelow_ = radio(lap, levels, "suiRadioButton26",
                      QT_TRANSLATE_NOOP("Settings", "Bei Unterschreiten des Pegels"));
    notFirst_ =
        Box(lap, levels, "suiCheckBox23", QT_TRANSLATE_NOOP("Settings", "Nicht beim ersten mal"),
            &Settings::noiseLapSkipFirst);
    ll->addLayout(levels, 0, 1, 3, 1);
    col->addWidget(lap);
    col->addStretch();
}

// Each rule button is checked when the stored number is its own: 0, 1, 2 for none, once, repeated;
// 1 and 2 for start and stop, or for above and below. Any other number leaves its buttons
// unchecked, and Apply() relies on that to keep it.
void NoisePage::Load(const Settings& s) {
    LoadRows(s);
    auto set = [](QRadioButton* r, bool on) { r->setChecked(on); };
    set(ssNone_, s.noiseStartStopMode == 0);
    set(ssOnce_, s.noiseStartStopMode == 1);
    set(ssRepeat_, s.noiseStartStopMode == 2);
    set(aboveStart_, s.noiseAbove == 1);
    set(aboveStop_, s.noiseAbove == 2);
    set(belowStart_, s.noiseBelow == 1);
    set(belowStop_, s.noiseBelow == 2);
    set(lapNone_, s.noiseLapMode == 0);
    set(lapOnce_, s.noiseLapMode == 1);
    set(lapRepeat_, s.noiseLapMode == 2);
    set(lapAbove_, s.noiseLapTrigger == 1);
    set(lapBelow_, s.noiseLapTrigger == 2);
    // The first load lists the inputs only if the noise control is on; each later load lists them
    // in any case.
    if (loadedOnce_ || s.noiseControl) ListInputs(s);
    loadedOnce_ = true;
    // Brings the recording in line with the loaded box: ticked with nothing recording starts it,
    // cleared with a recording running stops it, and when both agree nothing is restarted.
    if (BoxTicked() != host_.Recording()) BoxClicked();
}

void NoisePage::ListInputs(const Settings& s) {
    QStringList inputs = host_.RecordingInputs();
    if (input_->count() != inputs.size()) {
        input_->clear();
        input_->addItems(inputs);
    }
    // Set after the entries are in, as an index needs its entry. A stored input that is not in the
    // list falls back to the host's default: with two inputs 0 and 1 are taken as stored, while 2
    // or -1 gives the default.
    input_->setCurrentIndex(s.noiseInput >= 0 && s.noiseInput < input_->count()
                                ? s.noiseInput
                                : host_.DefaultRecordingInput());
    // Spares BoxClicked() from listing the inputs a second time.
    inputsListed_ = true;
}

void NoisePage::BoxClicked() {
    // The box may be ticked before any load has listed the inputs. They must be there before the
    // recording starts, because its input is the list's current index.
    if (box_->isChecked() && !inputsListed_) ListInputs(host_.settings());
    if (box_->isChecked())
        host_.StartRecording(input_->currentIndex());
    else
        host_.StopRecording();
}

// setChecked() emits no clicked(), so the handler is called directly. It runs even if the box
// already had this state.
void NoisePage::SetBox(bool on) {
    box_->setChecked(on);
    BoxClicked();
}

bool NoisePage::BoxTicked() const {
    return box_->isChecked();
}

// A stopped meter shows an empty bar and both lamps; a running one shows exactly one lamp. A level
// of 700 that is loud fills 70 percent of the bar and leaves only green. QProgressBar ignores
// values outside its range, so `level` has to stay within 0 to 1000.
void NoisePage::ShowLevel(unsigned level, bool loud, bool stopped) {
    levelBar_->setValue(stopped ? 0 : static_cast<int>(level));
    green_->setVisible(stopped || loud);
    red_->setVisible(stopped || !loud);
}

void NoisePage::Click(QAbstractButton* button) {
    button->setChecked(true);  // a second click keeps a radio button on
    // Clears each button of the set except the clicked one; called with a set that lacks the
    // clicked button, it clears them all.
    auto only = [button](std::initializer_list<QRadioButton*> set) {
        for (QRadioButton* r : set)
            if (r != button) r->setChecked(false);
    };
    only({ssNone_, ssOnce_, ssRepeat_});
    // No action leaves nothing to start or stop, so the choices for both levels go as well.
    if (button == ssNone_)
        for (QRadioButton* r : {aboveStart_, aboveStop_, belowStart_, belowStop_})
            r->setChecked(false);
    // Start may stand on one side only, and each side has one action. With Stop above and Start
    // below, a click on Start above clears Start below through only() and then Stop above, which
    // leaves Start above alone until the user picks a Stop for below.
    if (button == aboveStart_ || button == belowStart_) {
        only({aboveStart_, belowStart_});
        (button == aboveStart_ ? aboveStop_ : belowStop_)->setChecked(false);
    }
    // The mirror of the rule for Start: Stop is taken from the other side and Start from this one.
    if (button == aboveStop_ || button == belowStop_) {
        only({aboveStop_, belowStop_});
        (button == aboveStop_ ? aboveStart_ : belowStart_)->setChecked(false);
    }
    if (button == lapNone_ || button == lapOnce_ || button == lapRepeat_)
        only({lapNone_, lapOnce_, lapRepeat_});
    // Without a lap action neither the trigger nor the option to skip the first time has a
    // meaning, so they are cleared too.
    if (button == lapNone_) {
        lapAbove_->setChecked(false);
        lapBelow_->setChecked(false);
        notFirst_->setChecked(false);
    }
    if (button == lapAbove_ || button == lapBelow_) only({lapAbove_, lapBelow_});
    // ssOnce/ssRepeat are in their own set only; lap modes likewise.
    if (button == ssOnce_ || button == ssRepeat_) only({ssNone_, ssOnce_, ssRepeat_});
    dialog_.Changed();
}

void NoisePage::Apply(Settings& s) {
    // Runs first, so that the rules below can still overwrite what a row has stored, such as the
    // skip option under no lap action.
    ApplyRows(s);
    // A value no button shows stays; one the page's exclusions cleared becomes 0.
    auto level = [](QRadioButton* start, QRadioButton* stop, int32_t stored) {
        if (start->isChecked()) return 1;
        if (stop->isChecked()) return 2;
        // With both buttons clear, a stored 2 must have been cleared on the page and becomes 0,
        // while a stored 5 was never shown and stays 5.
        return stored == 1 || stored == 2 ? 0 : stored;
    };
    // With no mode checked, the stored mode is left as it is.
    if (ssNone_->isChecked() || ssOnce_->isChecked() || ssRepeat_->isChecked())
        s.noiseStartStopMode = ssNone_->isChecked() ? 0 : ssOnce_->isChecked() ? 1 : 2;
    // No action stores 0 for both levels whatever was there, even a number that no button shows.
    if (ssNone_->isChecked()) {
        s.noiseAbove = s.noiseBelow = 0;
    } else {
        s.noiseAbove = level(aboveStart_, aboveStop_, s.noiseAbove);
        s.noiseBelow = level(belowStart_, belowStop_, s.noiseBelow);
    }
    if (lapNone_->isChecked() || lapOnce_->isChecked() || lapRepeat_->isChecked())
        s.noiseLapMode = lapNone_->isChecked() ? 0 : lapOnce_->isChecked() ? 1 : 2;
    // No lap action resets trigger and skip option. Under the other modes a trigger is written
    // only if one is checked; otherwise the stored one stays.
    if (lapNone_->isChecked()) {
        s.noiseLapTrigger = 0;
        s.noiseLapSkipFirst = false;
    } else if (lapAbove_->isChecked() || lapBelow_->isChecked()) {
        s.noiseLapTrigger = lapAbove_->isChecked() ? 1 : 2;
    }
}

}  // namespace temparix

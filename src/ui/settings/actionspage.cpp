/*
 * Builds the page for what the clock does at set times and at Start, Stop and lap, and moves its
 * values between the controls and Settings. The constructor makes the controls from top to bottom
 * and names the Settings fields they stand for. Load fills the rows and the three TimeCopy members
 * and then sets which spreadsheet controls are open; Apply writes the same rows and times back.
 * The host plays and stops sounds and the dialog picks files, so the page itself does neither.
 */
#include "ui/settings/actionspage.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "session/settingshost.h"
#include "ui/settings/pagekit.h"
#include "ui/settings/settingsdialog.h"

namespace temparix {
namespace {

// The sound chooser's filter entry for a file name: the kind its name ends in.
int SoundFilterFor(const QString& text) {
    // The order must match the filter list given to PickFile in the constructor, where these are
    // entries 0 to 2.
    const char* kinds[] = {".wav", ".mp3", ".wma"};
    for (int i = 0; i < 3; ++i) {
        const qsizetype at = text.indexOf(QLatin1String(kinds[i]), 0, Qt::CaseInsensitive);
        // The ending must close the name: "TUNE.MP3" has it at 4, and 4 + 4 is the length 8,
        // giving 1. In "tune.wav.bak" 8 is not 12, so the search goes on and ends with 3, the
        // entry for files of any kind.
        if (at >= 0 && at + 4 == text.size()) return i;
    }
    return 3;
}

// Both spreadsheet lists take their eleven entries from here, so a position means the same move at
// Stop and at a lap.
void CellMoves(QComboBox* list) {
    SayEntries(
        list,
        {QT_TRANSLATE_NOOP("Settings", "Keine Aktion"), QT_TRANSLATE_NOOP("Settings", "Zeile + 1"),
         QT_TRANSLATE_NOOP("Settings", "Zeile + 2"), QT_TRANSLATE_NOOP("Settings", "Zeile  - 1"),
         QT_TRANSLATE_NOOP("Settings", "Zeile  - 2"), QT_TRANSLATE_NOOP("Settings", "Spalte + 1"),
         QT_TRANSLATE_NOOP("Settings", "Spalte + 2"), QT_TRANSLATE_NOOP("Settings", "Spalte  - 1"),
         QT_TRANSLATE_NOOP("Settings", "Spalte  - 2"),
         QT_TRANSLATE_NOOP("Settings", "Zeile/Spalte + 1"),
         QT_TRANSLATE_NOOP("Settings", "Zeile/Spalte  - 1")});
}

}  // namespace

ActionsPage::ActionsPage(SettingsDialog& d) : SettingsPage("TabSheet3", d) {
    QWidget* page = this;
    QVBoxLayout* col = Column();
    col->setSpacing(2);
    QHBoxLayout* action = Row(col);
    QComboBox* mode = List(page, action, "suiComboBox3", {}, &Settings::actionMode, 1);
    SayEntries(mode, {QT_TRANSLATE_NOOP("Settings", "Einmalige Aktion bei Erreichen dieser Zeit:"),
                      QT_TRANSLATE_NOOP("Settings", "Wiederholte Aktion nach Verstreichen von:")});
    Time(page, action, action_, "Label10", "suiButton8",
         QT_TRANSLATE_NOOP("Settings", "Aktionszeit einstellen"));
    action->addStretch();

    QHBoxLayout* r1 = Row(col);
    Box(page, r1, "suiCheckBox3", QT_TRANSLATE_NOOP("Settings", "Meldungsfenster anzeigen"),
        &Settings::actionMessage);
    Box(page, r1, "suiCheckBox6", QT_TRANSLATE_NOOP("Settings", "Windows herunterfahren"),
        &Settings::actionShutdown);
    QHBoxLayout* r2 = Row(col);
    Box(page, r2, "suiCheckBox18", QT_TRANSLATE_NOOP("Settings", "Signal an COM-Port: DTR"),
        &Settings::actionDtr);
    Box(page, r2, "suiCheckBox19", QT_TRANSLATE_NOOP("Settings", "Signal an COM-Port: RTS"),
        &Settings::actionRts);

    Text(page, col, QT_TRANSLATE_NOOP("Settings", "Sound abspielen:"));
    QHBoxLayout* sound = Row(col);
    sound_ = FileField(page, sound, "suiEdit1", &Settings::actionSound);
    QPushButton* pickSound =
        Dots(page, sound, "suiButton4", QT_TRANSLATE_NOOP("Settings", "Sounddatei wählen"));
    auto* stop = new QToolButton(page);
    stop->setObjectName(QStringLiteral("SpeedButton1"));
    stop->setText(QStringLiteral("■"));
    Hint(stop, QT_TRANSLATE_NOOP("Settings", "Soundwiedergabe abschalten"));
    sound->addWidget(stop);
    QObject::connect(stop, &QToolButton::clicked, this, [this] { host().StopSound(); });
    QObject::connect(pickSound, &QPushButton::clicked, this, [this] {
        // Taken at the click, so a name typed by hand picks the filter too: empty gives 0,
        // "song.mp3" gives 1 and "song.ogg" gives 3.
        const QString text = sound_->text();
        // The follow-up reads the field again when it runs instead of using text, which holds the
        // name from before the choice.
        dialog_.PickFile(
            sound_, "Select Sound",
            {QStringLiteral("Waveform-Files (*.wav)"), QStringLiteral("MP3-Files (*.mp3)"),
             QStringLiteral("Windows-Media-Files (*.wma)"), QStringLiteral("All Files (*)")},
            text.isEmpty() ? 0 : SoundFilterFor(text),
            [this] { host().PlaySound(sound_->text()); });
    });

    Text(page, col, QT_TRANSLATE_NOOP("Settings", "Programm ausführen oder Dokument öffnen:"));
    QHBoxLayout* program = Row(col);
    program_ = FileField(page, program, "suiEdit2", &Settings::actionProgram);
    QPushButton* pickProgram = Dots(page, program, "suiButton5",
                                    QT_TRANSLATE_NOOP("Settings", "Programm oder Dokument wählen"));
    // Unlike the sound, a chosen program is not tried out: no follow-up is passed. With a single
    // filter the index can only be 0.
    QObject::connect(pickProgram, &QPushButton::clicked, this, [this] {
        dialog_.PickFile(program_, "Programm/Dokument wählen",
                         {QStringLiteral("Programme und verknüpfte Dokumente (*)")}, 0);
    });

    QHBoxLayout* blink = Row(col);
    Box(page, blink, "suiCheckBox11",
        QT_TRANSLATE_NOOP("Settings", "Blinken bei Erreichen dieser Zeit:"),
        &Settings::blinkAtTime);
    Time(page, blink, blink_, "Label18", "suiButton10",
         QT_TRANSLATE_NOOP("Settings", "Blinkzeit wählen"));
    blink->addStretch();
    QHBoxLayout* stopAt = Row(col);
    Box(page, stopAt, "suiCheckBox12",
        QT_TRANSLATE_NOOP("Settings", "Uhr stoppt bei Erreichen von:"), &Settings::stopAtTime);
    Time(page, stopAt, stop_, "Label41", "suiButton22",
         QT_TRANSLATE_NOOP("Settings", "Stoppzeit wählen"));
    stopAt->addStretch();

    Box(page, col, "suiCheckBox13",
        QT_TRANSLATE_NOOP("Settings", "Sprachausgabe (Siehe Anleitung dazu auf den Hilfeseiten)"),
        &Settings::speech);
    Box(page, col, "suiCheckBox27",
        QT_TRANSLATE_NOOP("Settings",
                          "Zeit bei \"Stopp\" automatisch in die Zwischenablage kopieren"),
        &Settings::copyAtStop);
    excelStop_ = Box(page, col, "suiCheckBox34",
                     QT_TRANSLATE_NOOP(
                         "Settings", "Zeit bei \"Stopp\" in die aktive Excel-Zelle einfügen, und:"),
                     &Settings::sheetAtStop);
    QHBoxLayout* excelStop = Row(col);
    excelStop->addSpacing(24);
    excelStopMove_ = List(page, excelStop, "suiComboBox10", {}, &Settings::sheetStopMove);
    excelStop->addStretch();
    CellMoves(excelStopMove_);
    Box(page, col, "suiCheckBox28",
        QT_TRANSLATE_NOOP("Settings",
                          "Zeit bei \"Zwischenzeit\" automatisch in die Zwischenablage kopieren"),
        &Settings::copyAtLap);
    excelLap_ =
        Box(page, col, "suiCheckBox35",
            QT_TRANSLATE_NOOP("Settings",
                              "Zeit bei \"Zwischenzeit\" in die aktive Excel-Zelle einfügen, und:"),
            &Settings::sheetAtLap);
    QHBoxLayout* excelLap = Row(col);
    excelLap->addSpacing(24);
    excelLapMove_ = List(page, excelLap, "suiComboBox11", {}, &Settings::sheetLapMove);
    excelLap->addStretch();
    CellMoves(excelLapMove_);
    // This box is opened by the lap box above it, not by the Stop box, although its text names
    // Stop.
    excelNewLine_ =
        Box(page, col, "suiCheckBox36",
            QT_TRANSLATE_NOOP(
                "Settings", "Dabei Excel-Cursor nach \"Stopp\" in eine neue Zeile/Spalte schalten"),
            &Settings::sheetNewLineAfterStop);
    Box(page, col, "suiCheckBox33",
        QT_TRANSLATE_NOOP("Settings", "Zwischenzeiten bei \"Start\" automatisch löschen"),
        &Settings::clearLapsAtStart);
    // The signal comes for a click as well as for a change made by code, but not when the state
    // stays the same.
    for (QCheckBox* b : {excelStop_, excelLap_})
        QObject::connect(b, &QCheckBox::toggled, this, [this] { UpdateEnabling(); });
    col->addStretch();
}

// The enabling comes last because it reads the ticks just loaded, and it is called outright
// because a box loaded with the tick it already had emits no toggled signal.
void ActionsPage::Load(const Settings& s) {
    LoadRows(s);
    for (TimeCopy* t : {&action_, &blink_, &stop_}) t->Load(s);
    UpdateEnabling();
}

// Leaves both names open to typing, so SoundFilterFor may meet text that never came from the file
// chooser. The settings are not needed here.
void ActionsPage::Opening(const Settings&) {
    sound_->setReadOnly(false);
    program_->setReadOnly(false);
}

// Mirrors Load: a further TimeCopy must be added to both loops, or its time would be shown but not
// stored, or stored without having been loaded.
void ActionsPage::Apply(Settings& s) {
    ApplyRows(s);
    for (const TimeCopy* t : {&action_, &blink_, &stop_}) t->Apply(s);
}

// Works from the ticks alone, so it may run at any time once the controls exist. A control that is
// closed keeps its selection or tick.
void ActionsPage::UpdateEnabling() {
    excelStopMove_->setEnabled(excelStop_->isChecked());
    excelLapMove_->setEnabled(excelLap_->isChecked());
    excelNewLine_->setEnabled(excelLap_->isChecked());
}

}  // namespace temparix

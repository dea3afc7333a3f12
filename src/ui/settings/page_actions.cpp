/*
 * Builds the settings page for the clock's timed actions and for what happens at Stop, lap and
 * Start. Actions creates the rows from top to bottom; the pagekit helpers get an object name, a
 * caption and a pointer to a Settings member, not a Settings object, so the page only says which
 * control belongs to which field. Controls needed after building are kept in d.c, where the click
 * handlers look them up. Those handlers run later and reach the sound player through d.host_.
 */
#include <QToolButton>

#include "session/settingshost.h"
#include "ui/dialogs.h"
#include "ui/settings/pagekit.h"

namespace temparix {
namespace {

// The sound chooser's filter entry for a file name: the kind its name ends in.
int SoundFilterFor(const QString& text) {
    // The order must match the filter list that Actions gives to PickFile: 0 is wave, 1 is MP3, 2
    // is Windows Media. Anything else returns 3, the row for all files, so a new kind needs its
    // place here, in the loop bound and in that list.
    const char* kinds[] = {".wav", ".mp3", ".wma"};
    for (int i = 0; i < 3; ++i) {
        // The search ignores case, and the hit must be the last four characters: "a.MP3" has
        // ".mp3" at 1, and 1 + 4 is its length 5, so the result is 1. "a.mp3.txt" fails the test
        // and ends at 3.
        const qsizetype at = text.indexOf(QLatin1String(kinds[i]), 0, Qt::CaseInsensitive);
        if (at >= 0 && at + 4 == text.size()) return i;
    }
    return 3;
}

// Fills a list with the eleven cursor moves. The lists for Stop and for lap both go through here,
// so the same row means the same move in both. QT_TRANSLATE_NOOP only marks a text and leaves it
// as the lookup key, double spaces included; a changed text loses its existing translations.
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

QWidget* SettingsPages::Actions(SettingsDialog& d) {
    QWidget* page = NewPage(d, "TabSheet3");
    QVBoxLayout* col = Column(page);
    col->setSpacing(2);
    // A reference, not a copy: the pointers stored through it must land in the dialog, because the
    // handlers below read d.c when they run.
    auto& c = d.c;
    QHBoxLayout* action = Row(col);
    QComboBox* mode = List(d, page, action, "suiComboBox3", {}, &Settings::actionMode, 1);
    SayEntries(mode, {QT_TRANSLATE_NOOP("Settings", "Einmalige Aktion bei Erreichen dieser Zeit:"),
                      QT_TRANSLATE_NOOP("Settings", "Wiederholte Aktion nach Verstreichen von:")});
    // The number tells the times apart: 0 is the action time here, 2 the blink time and 3 the stop
    // time further down, and the autostart page uses 1.
    Time(d, page, action, 0, "Label10", "suiButton8",
         QT_TRANSLATE_NOOP("Settings", "Aktionszeit einstellen"));
    action->addStretch();

    QHBoxLayout* r1 = Row(col);
    Box(d, page, r1, "suiCheckBox3", QT_TRANSLATE_NOOP("Settings", "Meldungsfenster anzeigen"),
        &Settings::actionMessage);
    Box(d, page, r1, "suiCheckBox6", QT_TRANSLATE_NOOP("Settings", "Windows herunterfahren"),
        &Settings::actionShutdown);
    QHBoxLayout* r2 = Row(col);
    Box(d, page, r2, "suiCheckBox18", QT_TRANSLATE_NOOP("Settings", "Signal an COM-Port: DTR"),
        &Settings::actionDtr);
    Box(d, page, r2, "suiCheckBox19", QT_TRANSLATE_NOOP("Settings", "Signal an COM-Port: RTS"),
        &Settings::actionRts);

    Text(page, col, QT_TRANSLATE_NOOP("Settings", "Sound abspielen:"));
    QHBoxLayout* sound = Row(col);
    c.sound = FileField(d, page, sound, "suiEdit1", &Settings::actionSound);
    QPushButton* pickSound =
        Dots(page, sound, "suiButton4", QT_TRANSLATE_NOOP("Settings", "Sounddatei wählen"));
    auto* stop = new QToolButton(page);
    stop->setObjectName(QStringLiteral("SpeedButton1"));
    stop->setText(QStringLiteral("■"));
    Hint(stop, QT_TRANSLATE_NOOP("Settings", "Soundwiedergabe abschalten"));
    sound->addWidget(stop);
    QObject::connect(stop, &QToolButton::clicked, &d, [&d] { d.host_.StopSound(); });
    // The path is read at the click, so the chooser opens with the filter for the file named in
    // the field at that moment; an empty field takes row 0, wave files. The last argument is a
    // callback that plays whatever path the field holds when PickFile calls it.
    QObject::connect(pickSound, &QPushButton::clicked, &d, [&d] {
        const QString text = d.c.sound->text();
        d.PickFile(d.c.sound, "Select Sound",
                   {QStringLiteral("Waveform-Files (*.wav)"), QStringLiteral("MP3-Files (*.mp3)"),
                    QStringLiteral("Windows-Media-Files (*.wma)"), QStringLiteral("All Files (*)")},
                   text.isEmpty() ? 0 : SoundFilterFor(text),
                   [&d] { d.host_.PlaySound(d.c.sound->text()); });
    });

    Text(page, col, QT_TRANSLATE_NOOP("Settings", "Programm ausführen oder Dokument öffnen:"));
    QHBoxLayout* program = Row(col);
    c.program = FileField(d, page, program, "suiEdit2", &Settings::actionProgram);
    QPushButton* pickProgram = Dots(page, program, "suiButton5",
                                    QT_TRANSLATE_NOOP("Settings", "Programm oder Dokument wählen"));
    QObject::connect(pickProgram, &QPushButton::clicked, &d, [&d] {
        d.PickFile(d.c.program, "Programm/Dokument wählen",
                   {QStringLiteral("Programme und verknüpfte Dokumente (*)")}, 0);
    });

    QHBoxLayout* blink = Row(col);
    Box(d, page, blink, "suiCheckBox11",
        QT_TRANSLATE_NOOP("Settings", "Blinken bei Erreichen dieser Zeit:"),
        &Settings::blinkAtTime);
    Time(d, page, blink, 2, "Label18", "suiButton10",
         QT_TRANSLATE_NOOP("Settings", "Blinkzeit wählen"));
    blink->addStretch();
    QHBoxLayout* stopAt = Row(col);
    Box(d, page, stopAt, "suiCheckBox12",
        QT_TRANSLATE_NOOP("Settings", "Uhr stoppt bei Erreichen von:"), &Settings::stopAtTime);
    Time(d, page, stopAt, 3, "Label41", "suiButton22",
         QT_TRANSLATE_NOOP("Settings", "Stoppzeit wählen"));
    stopAt->addStretch();

    Box(d, page, col, "suiCheckBox13",
        QT_TRANSLATE_NOOP("Settings", "Sprachausgabe (Siehe Anleitung dazu auf den Hilfeseiten)"),
        &Settings::speech);
    Box(d, page, col, "suiCheckBox27",
        QT_TRANSLATE_NOOP("Settings",
                          "Zeit bei \"Stopp\" automatisch in die Zwischenablage kopieren"),
        &Settings::copyAtStop);
    c.excelStop =
        Box(d, page, col, "suiCheckBox34",
            QT_TRANSLATE_NOOP("Settings",
                              "Zeit bei \"Stopp\" in die aktive Excel-Zelle einfügen, und:"),
            &Settings::sheetAtStop);
    QHBoxLayout* excelStop = Row(col);
    excelStop->addSpacing(24);
    c.excelStopMove = List(d, page, excelStop, "suiComboBox10", {}, &Settings::sheetStopMove);
    excelStop->addStretch();
    CellMoves(c.excelStopMove);
    Box(d, page, col, "suiCheckBox28",
        QT_TRANSLATE_NOOP("Settings",
                          "Zeit bei \"Zwischenzeit\" automatisch in die Zwischenablage kopieren"),
        &Settings::copyAtLap);
    c.excelLap =
        Box(d, page, col, "suiCheckBox35",
            QT_TRANSLATE_NOOP("Settings",
                              "Zeit bei \"Zwischenzeit\" in die aktive Excel-Zelle einfügen, und:"),
            &Settings::sheetAtLap);
    QHBoxLayout* excelLap = Row(col);
    excelLap->addSpacing(24);
    c.excelLapMove = List(d, page, excelLap, "suiComboBox11", {}, &Settings::sheetLapMove);
    excelLap->addStretch();
    CellMoves(c.excelLapMove);
    c.excelNewLine =
        Box(d, page, col, "suiCheckBox36",
            QT_TRANSLATE_NOOP(
                "Settings", "Dabei Excel-Cursor nach \"Stopp\" in eine neue Zeile/Spalte schalten"),
            &Settings::sheetNewLineAfterStop);
    Box(d, page, col, "suiCheckBox33",
        QT_TRANSLATE_NOOP("Settings", "Zwischenzeiten bei \"Start\" automatisch löschen"),
        &Settings::clearLapsAtStart);
    // toggled also fires when code changes a box, which clicked does not, so the enabling follows
    // both boxes however their state came about.
    for (QCheckBox* b : {c.excelStop, c.excelLap})
        QObject::connect(b, &QCheckBox::toggled, &d, [&d] { d.UpdateEnabling(); });
    col->addStretch();
    return page;
}

}  // namespace temparix

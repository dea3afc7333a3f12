#include <QToolButton>

#include "session/settingshost.h"
#include "ui/dialogs.h"
#include "ui/settings/pagekit.h"

namespace temparix {
namespace {

// The sound chooser's filter entry for a file name: the kind its name ends in.
int SoundFilterFor(const QString& text) {
    const char* kinds[] = {".wav", ".mp3", ".wma"};
    for (int i = 0; i < 3; ++i) {
        const qsizetype at = text.indexOf(QLatin1String(kinds[i]), 0, Qt::CaseInsensitive);
        if (at >= 0 && at + 4 == text.size()) return i;
    }
    return 3;
}

void CellMoves(QComboBox* list) {
    SayEntries(
        list,
        {"Keine Aktion", "Zeile + 1", "Zeile + 2", "Zeile  - 1", "Zeile  - 2", "Spalte + 1",
         "Spalte + 2", "Spalte  - 1", "Spalte  - 2", "Zeile/Spalte + 1", "Zeile/Spalte  - 1"},
        {"Do nothing", "Row + 1", "Row + 2", "Row  - 1", "Row  - 2", "Column + 1", "Column + 2",
         "Column  - 1", "Column  - 2", "Row/Column + 1", "Row/Column  - 1"});
}

}  // namespace

QWidget* SettingsPages::Actions(SettingsDialog& d) {
    QWidget* page = NewPage(d, "TabSheet3");
    QVBoxLayout* col = Column(page);
    col->setSpacing(2);
    auto& c = d.c;
    QHBoxLayout* action = Row(col);
    QComboBox* mode = List(d, page, action, "suiComboBox3", {}, &Settings::actionMode, 1);
    SayEntries(mode,
               {"Einmalige Aktion bei Erreichen dieser Zeit:",
                "Wiederholte Aktion nach Verstreichen von:"},
               {"Run action once if reaching this time:", "Repeat action after this time:"});
    Time(d, page, action, 0, "Label10", "suiButton8", "Aktionszeit einstellen",
         "Adjust the action time");
    action->addStretch();

    QHBoxLayout* r1 = Row(col);
    Box(d, page, r1, "suiCheckBox3", "Meldungsfenster anzeigen", "Show an alert window",
        &Settings::actionMessage);
    Box(d, page, r1, "suiCheckBox6", "Windows herunterfahren", "Shutdown windows",
        &Settings::actionShutdown);
    QHBoxLayout* r2 = Row(col);
    Box(d, page, r2, "suiCheckBox18", "Signal an COM-Port: DTR", "Signal COM-Port: DTR",
        &Settings::actionDtr);
    Box(d, page, r2, "suiCheckBox19", "Signal an COM-Port: RTS", "Signal COM-Port: RTS",
        &Settings::actionRts);

    Text(page, col, "Sound abspielen:", "Play sound:");
    QHBoxLayout* sound = Row(col);
    c.sound = FileField(d, page, sound, "suiEdit1", &Settings::actionSound);
    QPushButton* pickSound =
        Dots(page, sound, "suiButton4", "Sounddatei wählen", "Select a sound file");
    auto* stop = new QToolButton(page);
    stop->setObjectName(QStringLiteral("SpeedButton1"));
    stop->setText(QStringLiteral("■"));
    Hint(stop, "Soundwiedergabe abschalten", "Stop sound playback");
    sound->addWidget(stop);
    QObject::connect(stop, &QToolButton::clicked, &d, [&d] { d.host_.StopSound(); });
    QObject::connect(pickSound, &QPushButton::clicked, &d, [&d] {
        const QString text = d.c.sound->text();
        d.PickFile(d.c.sound, "Select Sound",
                   {QStringLiteral("Waveform-Files (*.wav)"), QStringLiteral("MP3-Files (*.mp3)"),
                    QStringLiteral("Windows-Media-Files (*.wma)"), QStringLiteral("All Files (*)")},
                   text.isEmpty() ? 0 : SoundFilterFor(text),
                   [&d] { d.host_.PlaySound(d.c.sound->text()); });
    });

    Text(page, col,
         "Programm ausführen oder Dokument öffnen:", "Execute a program or open a document:");
    QHBoxLayout* program = Row(col);
    c.program = FileField(d, page, program, "suiEdit2", &Settings::actionProgram);
    QPushButton* pickProgram = Dots(page, program, "suiButton5", "Programm oder Dokument wählen",
                                    "Select a program or document");
    QObject::connect(pickProgram, &QPushButton::clicked, &d, [&d] {
        d.PickFile(d.c.program, "Programm/Dokument wählen",
                   {QStringLiteral("Programme und verknüpfte Dokumente (*)")}, 0);
    });

    QHBoxLayout* blink = Row(col);
    Box(d, page, blink, "suiCheckBox11", "Blinken bei Erreichen dieser Zeit:",
        "Blink at reaching this time:", &Settings::blinkAtTime);
    Time(d, page, blink, 2, "Label18", "suiButton10", "Blinkzeit wählen", "Select the blink time");
    blink->addStretch();
    QHBoxLayout* stopAt = Row(col);
    Box(d, page, stopAt, "suiCheckBox12",
        "Uhr stoppt bei Erreichen von:", "Counting stops at 00:00:00", &Settings::stopAtTime);
    Time(d, page, stopAt, 3, "Label41", "suiButton22", "Stoppzeit wählen", "Select the stop time");
    stopAt->addStretch();

    Box(d, page, col, "suiCheckBox13", "Sprachausgabe (Siehe Anleitung dazu auf den Hilfeseiten)",
        "Speech output (see the help pages)", &Settings::speech);
    Box(d, page, col, "suiCheckBox27",
        "Zeit bei \"Stopp\" automatisch in die Zwischenablage kopieren",
        "Copy the time to the clipboard at \"Stop\"", &Settings::copyAtStop);
    c.excelStop =
        Box(d, page, col, "suiCheckBox34",
            "Zeit bei \"Stopp\" in die aktive Excel-Zelle einfügen, und:",
            "Insert the time at \"Stop\" into the active cell, and:", &Settings::sheetAtStop);
    QHBoxLayout* excelStop = Row(col);
    excelStop->addSpacing(24);
    c.excelStopMove = List(d, page, excelStop, "suiComboBox10", {}, &Settings::sheetStopMove);
    excelStop->addStretch();
    CellMoves(c.excelStopMove);
    Box(d, page, col, "suiCheckBox28",
        "Zeit bei \"Zwischenzeit\" automatisch in die Zwischenablage kopieren",
        "Copy the time to the clipboard at \"Interim time\"", &Settings::copyAtLap);
    c.excelLap = Box(
        d, page, col, "suiCheckBox35",
        "Zeit bei \"Zwischenzeit\" in die aktive Excel-Zelle einfügen, und:",
        "Insert the time at \"Interim time\" into the active cell, and:", &Settings::sheetAtLap);
    QHBoxLayout* excelLap = Row(col);
    excelLap->addSpacing(24);
    c.excelLapMove = List(d, page, excelLap, "suiComboBox11", {}, &Settings::sheetLapMove);
    excelLap->addStretch();
    CellMoves(c.excelLapMove);
    c.excelNewLine = Box(d, page, col, "suiCheckBox36",
                         "Dabei Excel-Cursor nach \"Stopp\" in eine neue Zeile/Spalte schalten",
                         "Move the cell cursor to a new row/column after \"Stop\"",
                         &Settings::sheetNewLineAfterStop);
    Box(d, page, col, "suiCheckBox33", "Zwischenzeiten bei \"Start\" automatisch löschen",
        "Delete the interim times at \"Start\"", &Settings::clearLapsAtStart);
    for (QCheckBox* b : {c.excelStop, c.excelLap})
        QObject::connect(b, &QCheckBox::toggled, &d, [&d] { d.UpdateEnabling(); });
    col->addStretch();
    return page;
}

}  // namespace temparix

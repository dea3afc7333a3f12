#include "setup/setuptexts.h"

#include <map>

namespace temparix::setup {

std::string SetupText(const std::string& german, bool english) {
    static const std::map<std::string, std::string> table = {
        {"Installations-Verzeichnis:", "Installation-directory"},
        {"Desktop-Verknüpfung anlegen", "Create Desktop Icon"},
        {"Eintrag im Start-Menü", "Entry in Start-Menu"},
        {"Programm starten", "Start program"},
        {"Installation beginnen", "Start installation"},
        {"Schliessen", "Close"},
        {"Notiz", "Note"},
        {"Frage", "Question"},
        {"Open Fehler Modul: %s", "Open Error Modul: %s"},
        {"Lizenzvereinbarung", "License agreement"},
        {"Ich akzeptiere die Lizenzvereinbarung", "I accept the license agreement"},
        {"Abbrechen", "Cancel"},
        {"Die Software kann nicht installiert werden, weil Sie die Lizenzvereinbarung nicht "
         "akzeptiert haben.",
         "The software cannot installed because you didn't confirmed the license agreement."},
        {"ZIP-Archiv kopieren...", "Copying the ZIP-archive..."},
        {"Fehler beim Öffnen des Moduls: %s", "Error while opening modul: %s"},
        {"Fehler Schreiben %s: %d/%s", "Error writing %s: %d/%s"},
        {"Setup.exe kopieren...", "Copying Setup.exe..."},
        {"Abbruch nach Fehler.", "Aborted after error."},
        {"Installation fertig.", "Installation finished."},
        {"Fehler beim Schreiben von %s: %s\nVermutlich ist die Komponente gerade aktiv oder die "
         "Festplatte ist voll.\n\nBeenden Sie %s und klicken Sie auf 'Ja', um den Vorgang zu "
         "wiederholen;\n\nKlicken Sie auf 'Nein', um die Installation trotz des Fehlers "
         "fortzusetzen;\n\nKlicken Sie auf Abbrechen, um die Installation abzubrechen.",
         "Error whiel writing of %s: %s\nMay be the component is still active now or the drive is "
         "full.\n\nStop %s and click 'Yes', to repeat;\n\nclick 'No', to continue instalation "
         "despite the error;\n\nclick cancel to stop the installation process."},
        {"Die Installation wurde unvollständig abgebrochen.",
         "The installation process was canceled and is incomplete."},
        {"Deinstallation beginnen", "Start deinstallation"},
        {"Deinstallation starten...", "Starting deinstallation..."},
        {"Lösche %s...", "Delete %s..."},
        {"Deinstallation abgeschlossen.", "Deinstallation finished."},
    };
    if (!english) return german;
    auto it = table.find(german);
    return it == table.end() ? german : it->second;
}

std::string AgreementText(int agreement, bool english) {
    // Our own terms for agreement 3; the other entries are empty.
    static const char* const kTable[32] = {
        nullptr,
        nullptr,
        "Lizenzvereinbarung für Temparix\r\n"
        "\r\n"
        "Temparix darf auf beliebig vielen Rechnern installiert und benutzt werden, privat wie "
        "beruflich. Sie dürfen das Installationsprogramm unverändert weitergeben.\r\n"
        "\r\n"
        "Temparix wird ohne Gewähr geliefert. Die Entwickler haften nicht für Schäden, die aus der "
        "Benutzung entstehen, soweit das Gesetz es zulässt. Für Zeitmessungen, von denen viel "
        "abhängt, prüfen Sie bitte vorher, ob Temparix Ihren Anforderungen genügt.\r\n",
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        "License agreement for Temparix\r\n"
        "\r\n"
        "You may install and use Temparix on any number of computers, privately and at work. You "
        "may pass the installer on unchanged.\r\n"
        "\r\n"
        "Temparix comes without warranty. As far as the law allows, its developers are not liable "
        "for damage arising from its use. Where much depends on a measurement, please check first "
        "that Temparix meets your needs.\r\n",
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr};
    const int index = agreement - 1 + (english ? 16 : 0);
    if (index < 0 || index >= 32 || !kTable[index]) return "";
    return kTable[index];
}

std::string AgreementLines(const std::string& text) {
    std::string out;
    bool first = true;
    auto line = [&](const std::string& l) {
        if (!first) out += '\n';
        out += l;
        first = false;
    };
    size_t i = 0;
    while (i < text.size()) {
        std::string run;
        while (i < text.size() && static_cast<unsigned char>(text[i]) >= 0x20) run += text[i++];
        if (!run.empty()) line(run);
        while (i < text.size() && static_cast<unsigned char>(text[i]) < 0x20) {
            if (i + 1 < text.size() && text[i + 1] == '\r') line("");
            ++i;
        }
    }
    return out;
}

}  // namespace temparix::setup

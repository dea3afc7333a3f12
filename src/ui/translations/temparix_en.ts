<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="de_DE">
<context>
    <name>Keys</name>
    <message><source>Excel ist nicht aktiv!</source><translation>Excel is not active!</translation></message>
    <message><source>Excel antwortet nicht!</source><translation>Excel does not answer!</translation></message>
    <message><source>Ja</source><translation>Yes</translation></message>
    <message><source>Nein</source><translation>No</translation></message>
    <message><source>Abbrechen</source><translation>Cancel</translation></message>
    <message><source>Frage</source><translation>Question</translation></message>
    <message><source>T3</source><translation>Error while trying to start the program/application.</translation></message>
    <message><source>T4</source><translation>Stopwatch: reached %02d:%02d:%02d,%02d</translation></message>
    <message><source>T7</source><translation>StopWatch: %02d:%02d:%02d,%02d are elapsed!</translation></message>
    <message><source>T5</source><translation>There is a new version of the program in the Internet. Would you like to redirected to the download site now?</translation></message>
    <message><source>Es gibt zur Zeit keine aktuellere Version.</source><translation>There is no newer version of the program in the Internet.</translation></message>
    <message><source>Transparenz</source><translation>Transparency</translation></message>
    <message><source>On</source><translation>On</translation></message>
    <message><source>Off</source><translation>Off</translation></message>
    <message><source>T6</source><translation>Hint: For handling the stopwatch please use the mouse or the keyboard. Look for a description of this in the help pages, topic &apos;handling&apos; (Key F1)</translation></message>
    <message><source>Temparix.chm</source><translation>Temparix-en.html</translation></message>
</context>
<context>
    <name>temparix::MainWindow</name>
    <message><source>Fehler: %1</source><translation>Error: %1</translation></message>
    <message><source>&amp;Datei</source><translation>File</translation></message>
    <message><source>&amp;Beenden</source><translation>Quit</translation></message>
    <message><source>&amp;Bearbeiten</source><translation>Edit</translation></message>
    <message><source>&amp;Kopieren</source><translation>Copy</translation></message>
    <message><source>&amp;Extras</source><translation>Tools</translation></message>
    <message><source>&amp;Einstellungen</source><translation>Settings</translation></message>
    <message><source>Sprache</source><translation>Language</translation></message>
    <message><source>Oberfläche</source><translation>Skin</translation></message>
    <message><source>Transparenz ein/aus</source><translation>Transparency on/off</translation></message>
    <message><source>&amp;?</source><translation>?</translation></message>
    <message><source>Hilfe</source><translation>Help</translation></message>
    <message><source>Internet-Forum</source><translation>Internet-Forum</translation></message>
    <message><source>Neue Version suchen</source><translation>Look for a newer version</translation></message>
    <message><source>&amp;Info</source><translation>Info</translation></message>
    <message><source>Einstellungen</source><translation>Einstellungen</translation></message>
    <message><source>Kopieren</source><translation>Copy</translation></message>
    <message><source>Zwischenzeit</source><translation>Interim</translation></message>
    <message><source>Reset</source><translation>Reset</translation></message>
    <message><source>Freigeben</source><translation>Freigeben</translation></message>
    <message><source>Sperren</source><translation>Sperren</translation></message>
    <message><source>Vorwärts zählen</source><translation>Count forwards</translation></message>
    <message><source>Rückwärts zählen</source><translation>Count backwards</translation></message>
    <message><source>Geräusch-Steuerung Aus</source><translation>Noise control off</translation></message>
    <message><source>Geräusch-Steuerung Ein</source><translation>Noise control on</translation></message>
    <message><source>Medienwiedergabe auschalten</source><translation>Stop sound playback</translation></message>
</context>
<context>
    <name>temparix::LapWindow</name>
    <message><source>Zwischenzeiten</source><translation>Interim time values</translation></message>
    <message><source>Schließen</source><translation>Close</translation></message>
    <message><source>Speichern</source><translation>Save</translation></message>
    <message><source>Zeiten löschen</source><translation>Delete items</translation></message>
</context>
<context>
    <name>temparix::PresetDialog</name>
    <message><source>Vorgabe</source><translation>Presetting</translation></message>
    <message><source>Stunden</source><translation>Hours</translation></message>
    <message><source>Minuten</source><translation>Minutes</translation></message>
    <message><source>Sekunden</source><translation>Seconds</translation></message>
    <message><source>Hundertstel Sekunden</source><translation>Hundredth seconds</translation></message>
    <message><source>Abbrechen</source><translation>Cancel</translation></message>
    <message><source>Übernehmen</source><translation>Apply</translation></message>
</context>
<context>
    <name>temparix::HotkeyDialog</name>
    <message><source>Hotkey einstellen</source><translation>Adjust a hotkey</translation></message>
    <message><source>Kein Hotkey</source><translation>No Hotkey</translation></message>
    <message><source>Umschalt (Shift)</source><translation>Shift</translation></message>
    <message><source>Steuerung (Ctrl)</source><translation>Control</translation></message>
    <message><source>Alt</source><translation>Alt</translation></message>
    <message><source>Abbrechen</source><translation>Cancel</translation></message>
    <message><source>Übernehmen</source><translation>Apply</translation></message>
</context>
<context>
    <name>temparix::NoticeDialog</name>
    <message><source>Hinweis</source><translation>Hint</translation></message>
    <message><source>Diesen Hinweis nie wieder zeigen</source><translation>Don&apos;t show this tip again</translation></message>
    <message><source>Schließen</source><translation>Close</translation></message>
</context>
<context>
    <name>temparix::AboutBox</name>
    <message><source>Frequenz: %lld Ticks/Sekunde</source><translation>Frequency: %lld ticks/second</translation></message>
    <message><source>Schließen</source><translation>Close</translation></message>
</context>
<context>
    <name>temparix::MediaPlayer</name>
    <message><source>die Datei enthält keinen Ton</source><translation>the file holds no sound</translation></message>
    <message><source>Die Datei &quot;%1&quot; gibt es nicht.</source><translation>The file &quot;%1&quot; does not exist.</translation></message>
    <message><source>die Datei lässt sich nicht abspielen</source><translation>the file cannot be played</translation></message>
</context>
<context>
    <name>temparix::UpdateCheck</name>
    <message><source>keine Antwort von %1 innerhalb von %2 s</source><translation>no answer from %1 within %2 s</translation></message>
    <message><source>die erste Zeile der Antwort ist länger als %1 KiB</source><translation>the answer&apos;s first line is longer than %1 KiB</translation></message>
    <message><source>die Antwort ist leer</source><translation>the answer is empty</translation></message>
    <message><source>umgeleitet auf einen anderen Server: %1</source><translation>redirected to another server: %1</translation></message>
    <message><source>umgeleitet von https auf %1</source><translation>redirected from https to %1</translation></message>
    <message><source>keine Versionsnummer in der Antwort</source><translation>no version number in the answer</translation></message>
    <message><source>keine Web-Adresse: %1</source><translation>not a web address: %1</translation></message>
    <message><source>%1 nimmt keine Verbindung an</source><translation>%1 does not take connections</translation></message>
    <message><source>den Server %1 gibt es nicht</source><translation>there is no server %1</translation></message>
    <message><source>%1 hat die Verbindung beendet</source><translation>%1 closed the connection</translation></message>
    <message><source>zu viele Umleitungen</source><translation>too many redirections</translation></message>
    <message><source>keine sichere Verbindung zu %1 (das Zertifikat wurde nicht angenommen)</source><translation>no secure connection to %1 (the certificate was not accepted)</translation></message>
    <message><source>das Netzwerk ist nicht erreichbar</source><translation>the network cannot be reached</translation></message>
    <message><source>der Server antwortet mit Status %1</source><translation>the server answers with status %1</translation></message>
    <message><source>Netzwerkfehler %1</source><translation>network error %1</translation></message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="de_DE">
<context>
    <name>Keys</name>
    <message><source>Ja</source><translation>ja</translation></message>
    <message><source>Nein</source><translation>Nein</translation></message>
    <message><source>Abbrechen</source><translation>Abbrechen</translation></message>
    <message><source>Frage</source><translation>Frage</translation></message>
    <message><source>T3</source><translation>Fehler beim Öffnen des Programms/der Anwendung&quot;</translation></message>
    <message><source>T4</source><translation>Temparix: %02d:%02d:%02d,%02d ist erreicht!</translation></message>
    <message><source>T7</source><translation>Temparix: %02d:%02d:%02d,%02d sind verstrichen!</translation></message>
    <message><source>T5</source><translation>Auf dem Server steht eine neue Version %s zur Verfügung. Möchten Sie jetzt zur Downloadseite weitergeleitet werden?</translation></message>
    <message><source>Es gibt zur Zeit keine aktuellere Version.</source><translation>Es gibt zur Zeit keine aktuellere Version.</translation></message>
    <message><source>Transparenz</source><translation>Transparenz</translation></message>
    <message><source>On</source><translation>Ein</translation></message>
    <message><source>Off</source><translation>Aus</translation></message>
    <message><source>T6</source><translation>Hinweis: Benutzen Sie zum Bedienen der Uhr die Maus oder die Tastatur. Sehen Sie dazu auch die Beschreibung auf den Hilfeseiten, Abschnitt &apos;Bedienung&apos; (Taste F1)</translation></message>
    <message><source>Temparix.chm</source><translation>Temparix-de.html</translation></message>
</context>
<context>
    <name>temparix::MediaPlayer</name>
    <message><source>die Datei enthält keinen Ton</source><translation>die Datei enthält keinen Ton</translation></message>
    <message><source>Die Datei &quot;%1&quot; gibt es nicht.</source><translation>Die Datei &quot;%1&quot; gibt es nicht.</translation></message>
    <message><source>die Datei lässt sich nicht abspielen</source><translation>die Datei lässt sich nicht abspielen</translation></message>
</context>
<context>
    <name>temparix::UpdateCheck</name>
    <message><source>keine Antwort von %1 innerhalb von %2 s</source><translation>keine Antwort von %1 innerhalb von %2 s</translation></message>
    <message><source>die erste Zeile der Antwort ist länger als %1 KiB</source><translation>die erste Zeile der Antwort ist länger als %1 KiB</translation></message>
    <message><source>die Antwort ist leer</source><translation>die Antwort ist leer</translation></message>
    <message><source>umgeleitet auf einen anderen Server: %1</source><translation>umgeleitet auf einen anderen Server: %1</translation></message>
    <message><source>umgeleitet von https auf %1</source><translation>umgeleitet von https auf %1</translation></message>
    <message><source>keine Versionsnummer in der Antwort</source><translation>keine Versionsnummer in der Antwort</translation></message>
    <message><source>keine Web-Adresse: %1</source><translation>keine Web-Adresse: %1</translation></message>
    <message><source>%1 nimmt keine Verbindung an</source><translation>%1 nimmt keine Verbindung an</translation></message>
    <message><source>den Server %1 gibt es nicht</source><translation>den Server %1 gibt es nicht</translation></message>
    <message><source>%1 hat die Verbindung beendet</source><translation>%1 hat die Verbindung beendet</translation></message>
    <message><source>zu viele Umleitungen</source><translation>zu viele Umleitungen</translation></message>
    <message><source>keine sichere Verbindung zu %1 (das Zertifikat wurde nicht angenommen)</source><translation>keine sichere Verbindung zu %1 (das Zertifikat wurde nicht angenommen)</translation></message>
    <message><source>das Netzwerk ist nicht erreichbar</source><translation>das Netzwerk ist nicht erreichbar</translation></message>
    <message><source>der Server antwortet mit Status %1</source><translation>der Server antwortet mit Status %1</translation></message>
    <message><source>Netzwerkfehler %1</source><translation>Netzwerkfehler %1</translation></message>
</context>
</TS>

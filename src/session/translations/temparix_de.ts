<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="de_DE">
<context>
    <name>Keys</name>
    <message>
        <source>Ja</source>
        <translation>ja</translation>
    </message>
    <message>
        <source>Nein</source>
        <translation>Nein</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Frage</source>
        <translation>Frage</translation>
    </message>
    <message>
        <source>T4</source>
        <translation>Temparix: %02d:%02d:%02d,%02d ist erreicht!</translation>
    </message>
    <message>
        <source>T7</source>
        <translation>Temparix: %02d:%02d:%02d,%02d sind verstrichen!</translation>
    </message>
    <message>
        <source>T5</source>
        <translation>Auf dem Server steht eine neue Version %s zur Verfügung. Möchten Sie jetzt zur Downloadseite weitergeleitet werden?</translation>
    </message>
    <message>
        <source>Es gibt zur Zeit keine aktuellere Version.</source>
        <translation>Es gibt zur Zeit keine aktuellere Version.</translation>
    </message>
    <message>
        <source>Transparenz</source>
        <translation>Transparenz</translation>
    </message>
    <message>
        <source>On</source>
        <translation>Ein</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>T6</source>
        <translation>Hinweis: Benutzen Sie zum Bedienen der Uhr die Maus oder die Tastatur. Sehen Sie dazu auch die Beschreibung auf den Hilfeseiten, Abschnitt &apos;Bedienung&apos; (Taste F1)</translation>
    </message>
    <message>
        <source>Temparix.chm</source>
        <translation>Temparix-de.html</translation>
    </message>
    <message>
        <source>Excel antwortet nicht!</source>
        <translation>Excel antwortet nicht!</translation>
    </message>
    <message>
        <source>Excel ist nicht aktiv!</source>
        <translation>Excel ist nicht aktiv!</translation>
    </message>
    <message>
        <source>T3</source>
        <translation>Fehler beim Öffnen des Programms/der Anwendung&quot;</translation>
    </message>
    <message>
        <source>bedienung</source>
        <translation>bedienung</translation>
    </message>
    <message>
        <source>Sitzung wiederherstellen</source>
        <translation>Sitzung wiederherstellen</translation>
    </message>
    <message>
        <source>Wiederherstellen</source>
        <translation>Wiederherstellen</translation>
    </message>
    <message>
        <source>Nicht wiederherstellen</source>
        <translation>Nicht wiederherstellen</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>Geräusch-Steuerung aktivieren</source>
        <translation>Geräusch-Steuerung aktivieren</translation>
    </message>
    <message>
        <source>Auszuwertender Kanal:</source>
        <translation>Auszuwertender Kanal:</translation>
    </message>
    <message>
        <source>Lautstärke:</source>
        <translation>Lautstärke:</translation>
    </message>
    <message>
        <source>Schaltschwelle:</source>
        <translation>Schaltschwelle:</translation>
    </message>
    <message>
        <source> Start/Stop-Aktionen </source>
        <translation> Start/Stop-Aktionen </translation>
    </message>
    <message>
        <source>Keine Aktion</source>
        <translation>Keine Aktion</translation>
    </message>
    <message>
        <source>Einmalige Aktion:</source>
        <translation>Einmalige Aktion:</translation>
    </message>
    <message>
        <source>Wiederholte Aktion:</source>
        <translation>Wiederholte Aktion:</translation>
    </message>
    <message>
        <source> Bei Überschreiten des Pegels </source>
        <translation> Bei Überschreiten des Pegels </translation>
    </message>
    <message>
        <source>Starten</source>
        <translation>Starten</translation>
    </message>
    <message>
        <source>Stoppen</source>
        <translation>Stoppen</translation>
    </message>
    <message>
        <source> Bei Unterschreiten des Pegels </source>
        <translation> Bei Unterschreiten des Pegels </translation>
    </message>
    <message>
        <source> Zwischenzeit-Aktionen </source>
        <translation> Zwischenzeit-Aktionen </translation>
    </message>
    <message>
        <source>Bei Überschreiten des Pegels</source>
        <translation>Bei Überschreiten des Pegels</translation>
    </message>
    <message>
        <source>Bei Unterschreiten des Pegels</source>
        <translation>Bei Unterschreiten des Pegels</translation>
    </message>
    <message>
        <source>Nicht beim ersten mal</source>
        <translation>Nicht beim ersten mal</translation>
    </message>
    <message>
        <source>Ereignis-Logging in Datei:</source>
        <translation>Ereignis-Logging in Datei:</translation>
    </message>
    <message>
        <source>Reset-Button setzt zurück ohne Eingabefenster</source>
        <translation>Reset-Button setzt zurück ohne Eingabefenster</translation>
    </message>
    <message>
        <source>Freigabe-Taste für alle Start-Stopp-Aktionen</source>
        <translation>Freigabe-Taste für alle Start-Stopp-Aktionen</translation>
    </message>
    <message>
        <source>Stopp-Taste setzt die Freigabe automatisch zurück</source>
        <translation>Stopp-Taste setzt die Freigabe automatisch zurück</translation>
    </message>
    <message>
        <source>Start/Stopp nach Start/Stopp für</source>
        <translation>Start/Stopp nach Start/Stopp für</translation>
    </message>
    <message>
        <source>Sekunden sperren</source>
        <translation>Sekunden sperren</translation>
    </message>
    <message>
        <source>Zwischenzeit nach Start/Stopp für</source>
        <translation>Zwischenzeit nach Start/Stopp für</translation>
    </message>
    <message>
        <source>Zwischenzeit nach Zwischenzeit für</source>
        <translation>Zwischenzeit nach Zwischenzeit für</translation>
    </message>
    <message>
        <source>Zeitanzeige nach Zwischenzeit für</source>
        <translation>Zeitanzeige nach Zwischenzeit für</translation>
    </message>
    <message>
        <source>Sekunden einfrieren (Uhr läuft weiter)</source>
        <translation>Sekunden einfrieren (Uhr läuft weiter)</translation>
    </message>
    <message>
        <source>Zeit Excel-kompatibel in die Zwischenablage kopieren</source>
        <translation>Zeit Excel-kompatibel in die Zwischenablage kopieren</translation>
    </message>
    <message>
        <source>Uhr setzt bei Nulldurchgang im Countdown nicht mit 59:59 fort,
sondern mit -00:01</source>
        <translation>Uhr setzt bei Nulldurchgang im Countdown nicht mit 59:59 fort,
sondern mit -00:01</translation>
    </message>
    <message>
        <source>Ungültige Sperrzeit &quot;%1&quot;: erlaubt sind 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 15, 20, 25, 30, 40, 50 oder 60 Sekunden. Der bisherige Wert bleibt.</source>
        <translation>Ungültige Sperrzeit &quot;%1&quot;: erlaubt sind 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 15, 20, 25, 30, 40, 50 oder 60 Sekunden. Der bisherige Wert bleibt.</translation>
    </message>
    <message>
        <source>Zeile + 1</source>
        <translation>Zeile + 1</translation>
    </message>
    <message>
        <source>Zeile + 2</source>
        <translation>Zeile + 2</translation>
    </message>
    <message>
        <source>Zeile  - 1</source>
        <translation>Zeile  - 1</translation>
    </message>
    <message>
        <source>Zeile  - 2</source>
        <translation>Zeile  - 2</translation>
    </message>
    <message>
        <source>Spalte + 1</source>
        <translation>Spalte + 1</translation>
    </message>
    <message>
        <source>Spalte + 2</source>
        <translation>Spalte + 2</translation>
    </message>
    <message>
        <source>Spalte  - 1</source>
        <translation>Spalte  - 1</translation>
    </message>
    <message>
        <source>Spalte  - 2</source>
        <translation>Spalte  - 2</translation>
    </message>
    <message>
        <source>Zeile/Spalte + 1</source>
        <translation>Zeile/Spalte + 1</translation>
    </message>
    <message>
        <source>Zeile/Spalte  - 1</source>
        <translation>Zeile/Spalte  - 1</translation>
    </message>
    <message>
        <source>Einmalige Aktion bei Erreichen dieser Zeit:</source>
        <translation>Einmalige Aktion bei Erreichen dieser Zeit:</translation>
    </message>
    <message>
        <source>Wiederholte Aktion nach Verstreichen von:</source>
        <translation>Wiederholte Aktion nach Verstreichen von:</translation>
    </message>
    <message>
        <source>Aktionszeit einstellen</source>
        <translation>Aktionszeit einstellen</translation>
    </message>
    <message>
        <source>Meldungsfenster anzeigen</source>
        <translation>Meldungsfenster anzeigen</translation>
    </message>
    <message>
        <source>Windows herunterfahren</source>
        <translation>Windows herunterfahren</translation>
    </message>
    <message>
        <source>Signal an COM-Port: DTR</source>
        <translation>Signal an COM-Port: DTR</translation>
    </message>
    <message>
        <source>Signal an COM-Port: RTS</source>
        <translation>Signal an COM-Port: RTS</translation>
    </message>
    <message>
        <source>Sound abspielen:</source>
        <translation>Sound abspielen:</translation>
    </message>
    <message>
        <source>Sounddatei wählen</source>
        <translation>Sounddatei wählen</translation>
    </message>
    <message>
        <source>Soundwiedergabe abschalten</source>
        <translation>Soundwiedergabe abschalten</translation>
    </message>
    <message>
        <source>Programm ausführen oder Dokument öffnen:</source>
        <translation>Programm ausführen oder Dokument öffnen:</translation>
    </message>
    <message>
        <source>Programm oder Dokument wählen</source>
        <translation>Programm oder Dokument wählen</translation>
    </message>
    <message>
        <source>Blinken bei Erreichen dieser Zeit:</source>
        <translation>Blinken bei Erreichen dieser Zeit:</translation>
    </message>
    <message>
        <source>Blinkzeit wählen</source>
        <translation>Blinkzeit wählen</translation>
    </message>
    <message>
        <source>Uhr stoppt bei Erreichen von:</source>
        <translation>Uhr stoppt bei Erreichen von:</translation>
    </message>
    <message>
        <source>Stoppzeit wählen</source>
        <translation>Stoppzeit wählen</translation>
    </message>
    <message>
        <source>Sprachausgabe (Siehe Anleitung dazu auf den Hilfeseiten)</source>
        <translation>Sprachausgabe (Siehe Anleitung dazu auf den Hilfeseiten)</translation>
    </message>
    <message>
        <source>Zeit bei &quot;Stopp&quot; automatisch in die Zwischenablage kopieren</source>
        <translation>Zeit bei &quot;Stopp&quot; automatisch in die Zwischenablage kopieren</translation>
    </message>
    <message>
        <source>Zeit bei &quot;Stopp&quot; in die aktive Excel-Zelle einfügen, und:</source>
        <translation>Zeit bei &quot;Stopp&quot; in die aktive Excel-Zelle einfügen, und:</translation>
    </message>
    <message>
        <source>Zeit bei &quot;Zwischenzeit&quot; automatisch in die Zwischenablage kopieren</source>
        <translation>Zeit bei &quot;Zwischenzeit&quot; automatisch in die Zwischenablage kopieren</translation>
    </message>
    <message>
        <source>Zeit bei &quot;Zwischenzeit&quot; in die aktive Excel-Zelle einfügen, und:</source>
        <translation>Zeit bei &quot;Zwischenzeit&quot; in die aktive Excel-Zelle einfügen, und:</translation>
    </message>
    <message>
        <source>Dabei Excel-Cursor nach &quot;Stopp&quot; in eine neue Zeile/Spalte schalten</source>
        <translation>Dabei Excel-Cursor nach &quot;Stopp&quot; in eine neue Zeile/Spalte schalten</translation>
    </message>
    <message>
        <source>Zwischenzeiten bei &quot;Start&quot; automatisch löschen</source>
        <translation>Zwischenzeiten bei &quot;Start&quot; automatisch löschen</translation>
    </message>
    <message>
        <source>Stellen Sie hier systemweite Tastenkombinationen</source>
        <translation>Stellen Sie hier systemweite Tastenkombinationen</translation>
    </message>
    <message>
        <source>zum Bedienen der Uhr ein:</source>
        <translation>zum Bedienen der Uhr ein:</translation>
    </message>
    <message>
        <source>Starten und Stoppen:</source>
        <translation>Starten und Stoppen:</translation>
    </message>
    <message>
        <source>Tastencode senden bei Start/Stop:</source>
        <translation>Tastencode senden bei Start/Stop:</translation>
    </message>
    <message>
        <source>Zurücksetzen:</source>
        <translation>Zurücksetzen:</translation>
    </message>
    <message>
        <source>Zwischenzeit nehmen:</source>
        <translation>Zwischenzeit nehmen:</translation>
    </message>
    <message>
        <source>Umschalten Transparent ja/nein:</source>
        <translation>Umschalten Transparent ja/nein:</translation>
    </message>
    <message>
        <source>Zeit in die Zwischenablage übernehmen:</source>
        <translation>Zeit in die Zwischenablage übernehmen:</translation>
    </message>
    <message>
        <source>Hotkey wählen</source>
        <translation>Hotkey wählen</translation>
    </message>
    <message>
        <source>Temparix mit Windows starten</source>
        <translation>Temparix mit Windows starten</translation>
    </message>
    <message>
        <source>Uhr beginnt bei Programmstart mit</source>
        <translation>Uhr beginnt bei Programmstart mit</translation>
    </message>
    <message>
        <source>Startzeit wählen</source>
        <translation>Startzeit wählen</translation>
    </message>
    <message>
        <source>und zählt dann automatisch</source>
        <translation>und zählt dann automatisch</translation>
    </message>
    <message>
        <source>hoch</source>
        <translation>hoch</translation>
    </message>
    <message>
        <source>runter (Countdown)</source>
        <translation>runter (Countdown)</translation>
    </message>
    <message>
        <source>Countdown zählen, der zu dieser Zeit endet:</source>
        <translation>Countdown zählen, der zu dieser Zeit endet:</translation>
    </message>
    <message>
        <source>Täglich neu</source>
        <translation>Täglich neu</translation>
    </message>
    <message>
        <source>Uhr Startet immer von 00:00</source>
        <translation>Uhr Startet immer von 00:00</translation>
    </message>
    <message>
        <source>Uhr beginnt bei erreichen von 00:00 automatisch neu</source>
        <translation>Uhr beginnt bei erreichen von 00:00 automatisch neu</translation>
    </message>
    <message>
        <source>Seriellen Eingang aktivieren:</source>
        <translation>Seriellen Eingang aktivieren:</translation>
    </message>
    <message>
        <source>COM-Port hier wählen</source>
        <translation>COM-Port hier wählen</translation>
    </message>
    <message>
        <source> Auswahl der Start-/Stop-Bedingung </source>
        <translation> Auswahl der Start-/Stop-Bedingung </translation>
    </message>
    <message>
        <source>Start bei DSR = 1 und Stop bei DSR = 0</source>
        <translation>Start bei DSR = 1 und Stop bei DSR = 0</translation>
    </message>
    <message>
        <source>Start bei DSR = 0 und Stop bei DSR = 1</source>
        <translation>Start bei DSR = 0 und Stop bei DSR = 1</translation>
    </message>
    <message>
        <source>Start/Stop  bei Wechsel von DSR 0 -&gt; 1</source>
        <translation>Start/Stop  bei Wechsel von DSR 0 -&gt; 1</translation>
    </message>
    <message>
        <source>Start/Stop  bei Wechsel von DSR 1 -&gt; 0</source>
        <translation>Start/Stop  bei Wechsel von DSR 1 -&gt; 0</translation>
    </message>
    <message>
        <source>Start einmalig ausführ. bis Zurücksetzen</source>
        <translation>Start einmalig ausführ. bis Zurücksetzen</translation>
    </message>
    <message>
        <source> Auswertung einer Signaländerung am CTS-Eingang </source>
        <translation> Auswertung einer Signaländerung am CTS-Eingang </translation>
    </message>
    <message>
        <source>Zurücksetzen der Uhr bei 0 -&gt; 1</source>
        <translation>Zurücksetzen der Uhr bei 0 -&gt; 1</translation>
    </message>
    <message>
        <source>Zurücksetzen der Uhr bei 1 -&gt; 0</source>
        <translation>Zurücksetzen der Uhr bei 1 -&gt; 0</translation>
    </message>
    <message>
        <source>Zwischenzeit nehmen bei 0 -&gt; 1</source>
        <translation>Zwischenzeit nehmen bei 0 -&gt; 1</translation>
    </message>
    <message>
        <source>Zwischenzeit nehmen bei 1 -&gt; 0</source>
        <translation>Zwischenzeit nehmen bei 1 -&gt; 0</translation>
    </message>
    <message>
        <source>Ausgangssignal beim Starten und Stoppen der Uhr </source>
        <translation>Ausgangssignal beim Starten und Stoppen der Uhr </translation>
    </message>
    <message>
        <source>Aktivieren</source>
        <translation>Aktivieren</translation>
    </message>
    <message>
        <source>Signal an DTR</source>
        <translation>Signal an DTR</translation>
    </message>
    <message>
        <source>Signal an RTS</source>
        <translation>Signal an RTS</translation>
    </message>
    <message>
        <source>Start 0-&gt;1, Stop 1-&gt;0</source>
        <translation>Start 0-&gt;1, Stop 1-&gt;0</translation>
    </message>
    <message>
        <source>Start 1-&gt;0, Stop 0-&gt;1</source>
        <translation>Start 1-&gt;0, Stop 0-&gt;1</translation>
    </message>
    <message>
        <source>Pinbelegung der üblichen seriellen Anschlüsse:  &lt;span style=&apos;color:#e00000&apos;&gt;DSR&lt;/span&gt; 9-pol. 6, 25-pol. 6 · &lt;span style=&apos;color:#00b000&apos;&gt;CTS&lt;/span&gt; 9-pol. 8, 25-pol. 5 · &lt;span style=&apos;color:#0060ff&apos;&gt;GND/Masse&lt;/span&gt; 9-pol. 5, 25-pol. 7</source>
        <translation>Pinbelegung der üblichen seriellen Anschlüsse:  &lt;span style=&apos;color:#e00000&apos;&gt;DSR&lt;/span&gt; 9-pol. 6, 25-pol. 6 · &lt;span style=&apos;color:#00b000&apos;&gt;CTS&lt;/span&gt; 9-pol. 8, 25-pol. 5 · &lt;span style=&apos;color:#0060ff&apos;&gt;GND/Masse&lt;/span&gt; 9-pol. 5, 25-pol. 7</translation>
    </message>
    <message>
        <source>Name eines Plugins (DLL, zum Einbinden spezieller Hardware in die Temparix):</source>
        <translation>Name eines Plugins (DLL, zum Einbinden spezieller Hardware in die Temparix):</translation>
    </message>
    <message>
        <source>Programmbibliotheken (*.so)</source>
        <translation>Programmbibliotheken (*.so)</translation>
    </message>
    <message>
        <source>Anzeige in Sekunden-Zehnerunterteilung (Standard):</source>
        <translation>Anzeige in Sekunden-Zehnerunterteilung (Standard):</translation>
    </message>
    <message>
        <source>Anzeige zehntel Sekunden</source>
        <translation>Anzeige zehntel Sekunden</translation>
    </message>
    <message>
        <source>Anzeige hundertstel Sekunden</source>
        <translation>Anzeige hundertstel Sekunden</translation>
    </message>
    <message>
        <source>Anzeige tausendstel Sekunden</source>
        <translation>Anzeige tausendstel Sekunden</translation>
    </message>
    <message>
        <source>Anzeige in 40 ms Sekunden-Unterteilung (25/Sek)</source>
        <translation>Anzeige in 40 ms Sekunden-Unterteilung (25/Sek)</translation>
    </message>
    <message>
        <source>Anzahl Stellen der Stundenanzeige:</source>
        <translation>Anzahl Stellen der Stundenanzeige:</translation>
    </message>
    <message>
        <source>Stelle(n)</source>
        <translation>Stelle(n)</translation>
    </message>
    <message>
        <source>Schriftfarbe:</source>
        <translation>Schriftfarbe:</translation>
    </message>
    <message>
        <source>Schriftfarbe wählen</source>
        <translation>Schriftfarbe wählen</translation>
    </message>
    <message>
        <source>Hintergrundfarbe:</source>
        <translation>Hintergrundfarbe:</translation>
    </message>
    <message>
        <source>Hintergrundfarbe wählen</source>
        <translation>Hintergrundfarbe wählen</translation>
    </message>
    <message>
        <source>Blinkfarbe:</source>
        <translation>Blinkfarbe:</translation>
    </message>
    <message>
        <source>Blinkfarbe wählen</source>
        <translation>Blinkfarbe wählen</translation>
    </message>
    <message>
        <source>Temparix immer das oberstes Fenster</source>
        <translation>Temparix immer das oberstes Fenster</translation>
    </message>
    <message>
        <source>Font:    (</source>
        <translation>Font:    (</translation>
    </message>
    <message>
        <source>bold)</source>
        <translation>bold)</translation>
    </message>
    <message>
        <source>Skin:</source>
        <translation>Skin:</translation>
    </message>
    <message>
        <source>Desktop verstecken mit dieser Farbe/Bild:</source>
        <translation>Desktop verstecken mit dieser Farbe/Bild:</translation>
    </message>
    <message>
        <source>Desktopfarbe wählen</source>
        <translation>Desktopfarbe wählen</translation>
    </message>
    <message>
        <source>Desktopbild wählen</source>
        <translation>Desktopbild wählen</translation>
    </message>
    <message>
        <source>Hinweis: Die Größe der Zahlen der Uhr verändern Sie, indem Sie das Fenster der Uhr am Rand klicken und es dann auf die gewünschte Größe ziehen.</source>
        <translation>Hinweis: Die Größe der Zahlen der Uhr verändern Sie, indem Sie das Fenster der Uhr am Rand klicken und es dann auf die gewünschte Größe ziehen.</translation>
    </message>
    <message>
        <source>Ein Profil speichert alle Einstellungen der Uhr unter einem Namen. Sie können hier ein Profil wählen oder beim Aufruf der Uhr das Profil angeben, mit dem die Uhr starten soll. Sehen Sie dazu auch die Hilfeseiten (Taste F1).</source>
        <translation>Ein Profil speichert alle Einstellungen der Uhr unter einem Namen. Sie können hier ein Profil wählen oder beim Aufruf der Uhr das Profil angeben, mit dem die Uhr starten soll. Sehen Sie dazu auch die Hilfeseiten (Taste F1).</translation>
    </message>
    <message>
        <source>Profil wählen:</source>
        <translation>Profil wählen:</translation>
    </message>
    <message>
        <source>Profil speichern</source>
        <translation>Profil speichern</translation>
    </message>
    <message>
        <source>Einstellungen</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Oberfläche</source>
        <translation>Oberfläche</translation>
    </message>
    <message>
        <source>Anzeige</source>
        <translation>Anzeige</translation>
    </message>
    <message>
        <source>Aktionen</source>
        <translation>Aktionen</translation>
    </message>
    <message>
        <source>Hotkeys</source>
        <translation>Hotkeys</translation>
    </message>
    <message>
        <source>Autostart</source>
        <translation>Autostart</translation>
    </message>
    <message>
        <source>Serielles Interface</source>
        <translation>Serielles Interface</translation>
    </message>
    <message>
        <source>PlugIn DLL</source>
        <translation>PlugIn DLL</translation>
    </message>
    <message>
        <source>Geräusch-Steuerung</source>
        <translation>Geräusch-Steuerung</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Profile</translation>
    </message>
    <message>
        <source>Sonstiges</source>
        <translation>Sonstiges</translation>
    </message>
    <message>
        <source>Auswahl...</source>
        <translation>Auswahl...</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Übernehmen</source>
        <translation>Übernehmen</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Die laufende Uhr im Netzwerk zeigen (Browser)</source>
        <translation>Die laufende Uhr im Netzwerk zeigen (Browser)</translation>
    </message>
    <message>
        <source>Port:</source>
        <translation>Port:</translation>
    </message>
    <message>
        <source>Erreichbar aus dem ganzen Netzwerk</source>
        <translation>Erreichbar aus dem ganzen Netzwerk</translation>
    </message>
    <message>
        <source>Nur von diesem Rechner aus</source>
        <translation>Nur von diesem Rechner aus</translation>
    </message>
    <message>
        <source>Neu erzeugen</source>
        <translation>Neu erzeugen</translation>
    </message>
    <message>
        <source>Link zum Ansehen:</source>
        <translation>Link zum Ansehen:</translation>
    </message>
    <message>
        <source>Link zum Bedienen (nicht weitergeben):</source>
        <translation>Link zum Bedienen (nicht weitergeben):</translation>
    </message>
    <message>
        <source>Die Live-Ansicht ist aus. Beim Einschalten entstehen die Links.</source>
        <translation>Die Live-Ansicht ist aus. Beim Einschalten entstehen die Links.</translation>
    </message>
    <message>
        <source>Stand: %1</source>
        <translation>Stand: %1</translation>
    </message>
    <message>
        <source>Live-Ansicht</source>
        <translation>Live-Ansicht</translation>
    </message>
    <message>
        <source>Stationen:</source>
        <translation>Stationen:</translation>
    </message>
    <message>
        <source>Station</source>
        <translation>Station</translation>
    </message>
    <message>
        <source>Als Station einer anderen Uhr: ihr Link zum Bedienen (wie ihre Seite &quot;Live-Ansicht&quot; ihn zeigt):</source>
        <translation>Als Station einer anderen Uhr: ihr Link zum Bedienen (wie ihre Seite &quot;Live-Ansicht&quot; ihn zeigt):</translation>
    </message>
    <message>
        <source>Keine Station: diese Uhr zählt selbst.</source>
        <translation>Keine Station: diese Uhr zählt selbst.</translation>
    </message>
    <message>
        <source>Kein Link einer Uhr: %1.</source>
        <translation>Kein Link einer Uhr: %1.</translation>
    </message>
    <message>
        <source>Station der Uhr %1:%2: sie zeigt deren Zeit und schickt jeden Befehl dorthin.</source>
        <translation>Station der Uhr %1:%2: sie zeigt deren Zeit und schickt jeden Befehl dorthin.</translation>
    </message>
</context>
<context>
    <name>temparix::AboutBox</name>
    <message>
        <source>Frequenz: %lld Ticks/Sekunde</source>
        <translation>Frequenz: %lld Ticks/Sekunde</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>temparix::AdapterInput</name>
    <message>
        <source>Der Adapter hat auf seine Beendigung nicht innerhalb von 2 s geantwortet; er läuft weiter, ohne dass das Programm auf ihn wartet.</source>
        <translation>Der Adapter hat auf seine Beendigung nicht innerhalb von 2 s geantwortet; er läuft weiter, ohne dass das Programm auf ihn wartet.</translation>
    </message>
    <message>
        <source>Der Adapter %1 ist beim Starten abgestürzt und wird nicht mehr geladen, bis Sie ihn in den Einstellungen erneut wählen.</source>
        <translation>Der Adapter %1 ist beim Starten abgestürzt und wird nicht mehr geladen, bis Sie ihn in den Einstellungen erneut wählen.</translation>
    </message>
</context>
<context>
    <name>temparix::ClockSession</name>
    <message>
        <source>Das Journal kann nicht geschrieben werden (%1). Die Uhr läuft weiter, aber bricht das Programm ab, ist die Sitzung verloren.</source>
        <translation>Das Journal kann nicht geschrieben werden (%1). Die Uhr läuft weiter, aber bricht das Programm ab, ist die Sitzung verloren.</translation>
    </message>
    <message>
        <source>Die Uhr stand bei %1.</source>
        <translation>Die Uhr stand bei %1.</translation>
    </message>
    <message>
        <source>Die Uhr lief und läuft weiter: jetzt %1, gezählt mit dem Zähler dieses Systemstarts (nur das Programm war beendet).</source>
        <translation>Die Uhr lief und läuft weiter: jetzt %1, gezählt mit dem Zähler dieses Systemstarts (nur das Programm war beendet).</translation>
    </message>
    <message>
        <source>Die Uhr lief und läuft weiter: jetzt %1, gezählt nach der Systemuhr (der Rechner wurde inzwischen neu gestartet).</source>
        <translation>Die Uhr lief und läuft weiter: jetzt %1, gezählt nach der Systemuhr (der Rechner wurde inzwischen neu gestartet).</translation>
    </message>
    <message>
        <source>Gesicherte Zwischenzeiten: %1.</source>
        <translation>Gesicherte Zwischenzeiten: %1.</translation>
    </message>
    <message>
        <source>Temparix wurde zuletzt nicht regulär beendet.

%1
%2

Soll die Sitzung wiederhergestellt werden? Wenn nicht, bleibt sie als %3 erhalten (die Zwischenzeiten als CSV daneben).</source>
        <translation>Temparix wurde zuletzt nicht regulär beendet.

%1
%2

Soll die Sitzung wiederhergestellt werden? Wenn nicht, bleibt sie als %3 erhalten (die Zwischenzeiten als CSV daneben).</translation>
    </message>
    <message>
        <source>Unter Wayland vergibt die Arbeitsumgebung die Tasten; neben jeder Funktion steht, was sie zugewiesen hat.</source>
        <translation>Unter Wayland vergibt die Arbeitsumgebung die Tasten; neben jeder Funktion steht, was sie zugewiesen hat.</translation>
    </message>
    <message>
        <source>Die Arbeitsumgebung wurde nach den Tasten gefragt und hat noch nicht geantwortet.</source>
        <translation>Die Arbeitsumgebung wurde nach den Tasten gefragt und hat noch nicht geantwortet.</translation>
    </message>
    <message>
        <source>Systemweite Tasten sind hier nicht verfügbar (%1).</source>
        <translation>Systemweite Tasten sind hier nicht verfügbar (%1).</translation>
    </message>
    <message>
        <source>Zugewiesen: %1</source>
        <translation>Zugewiesen: %1</translation>
    </message>
    <message>
        <source>Nicht verfügbar: unter Wayland kann kein Programm einem anderen Tasten senden.</source>
        <translation>Nicht verfügbar: unter Wayland kann kein Programm einem anderen Tasten senden.</translation>
    </message>
    <message>
        <source>Unter Wayland entscheidet die Arbeitsumgebung, welches Fenster oben liegt.</source>
        <translation>Unter Wayland entscheidet die Arbeitsumgebung, welches Fenster oben liegt.</translation>
    </message>
    <message>
        <source>Anzeige: %1, systemweite Tasten in Kraft</source>
        <translation>Anzeige: %1, systemweite Tasten in Kraft</translation>
    </message>
    <message>
        <source>Anzeige: %1, systemweite Tasten nicht in Kraft</source>
        <translation>Anzeige: %1, systemweite Tasten nicht in Kraft</translation>
    </message>
    <message>
        <source>Die Arbeitsumgebung hat die Tasten abgelehnt (%1).</source>
        <translation>Die Arbeitsumgebung hat die Tasten abgelehnt (%1).</translation>
    </message>
    <message>
        <source>Die Arbeitsumgebung bietet keine systemweiten Tasten an (%1).</source>
        <translation>Die Arbeitsumgebung bietet keine systemweiten Tasten an (%1).</translation>
    </message>
    <message>
        <source>Es konnte nicht beiseitegelegt werden.</source>
        <translation>Es konnte nicht beiseitegelegt werden.</translation>
    </message>
    <message>
        <source>Es liegt unter %1.</source>
        <translation>Es liegt unter %1.</translation>
    </message>
    <message>
        <source>Das Journal der letzten Sitzung stammt von einer neueren Version und kann nicht gelesen werden. %1</source>
        <translation>Das Journal der letzten Sitzung stammt von einer neueren Version und kann nicht gelesen werden. %1</translation>
    </message>
    <message>
        <source>Das Journal der letzten Sitzung ist beschädigt und kann nicht gelesen werden. %1</source>
        <translation>Das Journal der letzten Sitzung ist beschädigt und kann nicht gelesen werden. %1</translation>
    </message>
    <message>
        <source>Beim letzten Beenden (Abmelden oder Herunterfahren) konnten die Einstellungen nicht gespeichert werden:
%1</source>
        <translation>Beim letzten Beenden (Abmelden oder Herunterfahren) konnten die Einstellungen nicht gespeichert werden:
%1</translation>
    </message>
    <message>
        <source>Temparix wurde zuletzt nicht regulär beendet.

%1
%2

Soll die Sitzung wiederhergestellt werden? Wenn nicht, geht sie verloren: sie konnte nicht beiseitegelegt werden.</source>
        <translation>Temparix wurde zuletzt nicht regulär beendet.

%1
%2

Soll die Sitzung wiederhergestellt werden? Wenn nicht, geht sie verloren: sie konnte nicht beiseitegelegt werden.</translation>
    </message>
    <message>
        <source>Temparix läuft mit diesem Profil schon einmal; diese zweite Instanz führt kein Journal, ihre Sitzung kann nach einem Absturz nicht wiederhergestellt werden.</source>
        <translation>Temparix läuft mit diesem Profil schon einmal; diese zweite Instanz führt kein Journal, ihre Sitzung kann nach einem Absturz nicht wiederhergestellt werden.</translation>
    </message>
    <message>
        <source>Kein Platz mehr auf dem Datenträger</source>
        <translation>Kein Platz mehr auf dem Datenträger</translation>
    </message>
    <message>
        <source>Das Kontingent auf dem Datenträger ist erschöpft</source>
        <translation>Das Kontingent auf dem Datenträger ist erschöpft</translation>
    </message>
    <message>
        <source>Keine Berechtigung</source>
        <translation>Keine Berechtigung</translation>
    </message>
    <message>
        <source>Das Dateisystem ist nur lesbar</source>
        <translation>Das Dateisystem ist nur lesbar</translation>
    </message>
    <message>
        <source>Zu viele Ebenen symbolischer Verknüpfungen</source>
        <translation>Zu viele Ebenen symbolischer Verknüpfungen</translation>
    </message>
    <message>
        <source>Kein Ordner</source>
        <translation>Kein Ordner</translation>
    </message>
    <message>
        <source>Ist ein Ordner</source>
        <translation>Ist ein Ordner</translation>
    </message>
    <message>
        <source>Datei oder Ordner nicht vorhanden</source>
        <translation>Datei oder Ordner nicht vorhanden</translation>
    </message>
    <message>
        <source>Ein-/Ausgabefehler</source>
        <translation>Ein-/Ausgabefehler</translation>
    </message>
    <message>
        <source>Die Datei ist zu groß</source>
        <translation>Die Datei ist zu groß</translation>
    </message>
    <message>
        <source>abgebrochen</source>
        <translation>abgebrochen</translation>
    </message>
    <message>
        <source>von der Arbeitsumgebung beendet</source>
        <translation>von der Arbeitsumgebung beendet</translation>
    </message>
    <message>
        <source>Antwort %1</source>
        <translation>Antwort %1</translation>
    </message>
    <message>
        <source>die Anzeige ist nicht X11, sondern %1</source>
        <translation>die Anzeige ist nicht X11, sondern %1</translation>
    </message>
    <message>
        <source>keine Verbindung zum X-Server</source>
        <translation>keine Verbindung zum X-Server</translation>
    </message>
    <message>
        <source>dieses Programm ist ohne X11 gebaut</source>
        <translation>dieses Programm ist ohne X11 gebaut</translation>
    </message>
    <message>
        <source>kein Sitzungsbus</source>
        <translation>kein Sitzungsbus</translation>
    </message>
    <message>
        <source>kein Desktop-Portal am Sitzungsbus</source>
        <translation>kein Desktop-Portal am Sitzungsbus</translation>
    </message>
    <message>
        <source>das Desktop-Portal antwortet nicht</source>
        <translation>das Desktop-Portal antwortet nicht</translation>
    </message>
    <message>
        <source>das Desktop-Portal konnte nicht gestartet werden</source>
        <translation>das Desktop-Portal konnte nicht gestartet werden</translation>
    </message>
    <message>
        <source>das Desktop-Portal kennt keine systemweiten Tasten</source>
        <translation>das Desktop-Portal kennt keine systemweiten Tasten</translation>
    </message>
    <message>
        <source>keine Sitzung: %1</source>
        <translation>keine Sitzung: %1</translation>
    </message>
    <message>
        <source>die Antwort nennt keine Sitzung</source>
        <translation>die Antwort nennt keine Sitzung</translation>
    </message>
    <message>
        <source>nicht vergeben: %1</source>
        <translation>nicht vergeben: %1</translation>
    </message>
    <message>
        <source>die Anfrage %1 ist gescheitert: %2</source>
        <translation>die Anfrage %1 ist gescheitert: %2</translation>
    </message>
    <message>
        <source>Station: nicht verbunden seit %1, wartende Befehle: %2</source>
        <translation>Station: nicht verbunden seit %1, wartende Befehle: %2</translation>
    </message>
    <message>
        <source>Station: verbunden</source>
        <translation>Station: verbunden</translation>
    </message>
    <message>
        <source>Station: verbunden, ± %1 ms</source>
        <translation>Station: verbunden, ± %1 ms</translation>
    </message>
    <message>
        <source>Station: verbunden, ± %1 ms (Systemuhr)</source>
        <translation>Station: verbunden, ± %1 ms (Systemuhr)</translation>
    </message>
</context>
<context>
    <name>temparix::ControlPanel</name>
    <message>
        <source>Zwischenzeit</source>
        <translation>Zwischenzeit</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>Vorwärts zählen</source>
        <translation>Vorwärts zählen</translation>
    </message>
    <message>
        <source>Rückwärts zählen</source>
        <translation>Rückwärts zählen</translation>
    </message>
    <message>
        <source>Geräusch-Steuerung Aus</source>
        <translation>Geräusch-Steuerung Aus</translation>
    </message>
    <message>
        <source>Geräusch-Steuerung Ein</source>
        <translation>Geräusch-Steuerung Ein</translation>
    </message>
    <message>
        <source>Medienwiedergabe auschalten</source>
        <translation>Medienwiedergabe auschalten</translation>
    </message>
</context>
<context>
    <name>temparix::HotkeyDialog</name>
    <message>
        <source>Hotkey einstellen</source>
        <translation>Hotkey einstellen</translation>
    </message>
    <message>
        <source>Kein Hotkey</source>
        <translation>Kein Hotkey</translation>
    </message>
    <message>
        <source>Umschalt (Shift)</source>
        <translation>Umschalt (Shift)</translation>
    </message>
    <message>
        <source>Steuerung (Ctrl)</source>
        <translation>Steuerung (Ctrl)</translation>
    </message>
    <message>
        <source>Alt</source>
        <translation>Alt</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Übernehmen</source>
        <translation>Übernehmen</translation>
    </message>
</context>
<context>
    <name>temparix::Hotkeys</name>
    <message>
        <source>der gespeicherte Tastencode %1 ist ungültig</source>
        <translation>der gespeicherte Tastencode %1 ist ungültig</translation>
    </message>
</context>
<context>
    <name>temparix::LapWindow</name>
    <message>
        <source>Zwischenzeiten</source>
        <translation>Zwischenzeiten</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Speichern</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Zeiten löschen</source>
        <translation>Zeiten löschen</translation>
    </message>
</context>
<context>
    <name>temparix::MainMenus</name>
    <message>
        <source>&amp;Datei</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Beenden</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Bearbeiten</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Kopieren</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>&amp;Extras</source>
        <translation>&amp;Extras</translation>
    </message>
    <message>
        <source>&amp;Einstellungen</source>
        <translation>&amp;Einstellungen</translation>
    </message>
    <message>
        <source>Sprache</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>Oberfläche</source>
        <translation>Oberfläche</translation>
    </message>
    <message>
        <source>Transparenz ein/aus</source>
        <translation>Transparenz ein/aus</translation>
    </message>
    <message>
        <source>&amp;?</source>
        <translation>&amp;?</translation>
    </message>
    <message>
        <source>Hilfe</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Internet-Forum</source>
        <translation>Internet-Forum</translation>
    </message>
    <message>
        <source>Neue Version suchen</source>
        <translation>Neue Version suchen</translation>
    </message>
    <message>
        <source>&amp;Info</source>
        <translation>&amp;Info</translation>
    </message>
    <message>
        <source>Einstellungen</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Kopieren</source>
        <translation>Kopieren</translation>
    </message>
</context>
<context>
    <name>temparix::MainWindow</name>
    <message>
        <source>Fehler: %1</source>
        <translation>Fehler: %1</translation>
    </message>
</context>
<context>
    <name>temparix::MediaPlayer</name>
    <message>
        <source>die Datei enthält keinen Ton</source>
        <translation>die Datei enthält keinen Ton</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; gibt es nicht.</source>
        <translation>Die Datei &quot;%1&quot; gibt es nicht.</translation>
    </message>
    <message>
        <source>die Datei lässt sich nicht abspielen</source>
        <translation>die Datei lässt sich nicht abspielen</translation>
    </message>
    <message>
        <source>das Tonmodul (temparix-audio) fehlt</source>
        <translation>das Tonmodul (temparix-audio) fehlt</translation>
    </message>
</context>
<context>
    <name>temparix::NoticeDialog</name>
    <message>
        <source>Hinweis</source>
        <translation>Hinweis</translation>
    </message>
    <message>
        <source>Diesen Hinweis nie wieder zeigen</source>
        <translation>Diesen Hinweis nie wieder zeigen</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>temparix::PresetDialog</name>
    <message>
        <source>Vorgabe</source>
        <translation>Vorgabe</translation>
    </message>
    <message>
        <source>Stunden</source>
        <translation>Stunden</translation>
    </message>
    <message>
        <source>Minuten</source>
        <translation>Minuten</translation>
    </message>
    <message>
        <source>Sekunden</source>
        <translation>Sekunden</translation>
    </message>
    <message>
        <source>Hundertstel Sekunden</source>
        <translation>Hundertstel Sekunden</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Übernehmen</source>
        <translation>Übernehmen</translation>
    </message>
</context>
<context>
    <name>temparix::SerialInput</name>
    <message>
        <source>Der Benutzer gehört nicht zur Gruppe &quot;%1&quot; des Geräts.</source>
        <translation>Der Benutzer gehört nicht zur Gruppe &quot;%1&quot; des Geräts.</translation>
    </message>
</context>
<context>
    <name>temparix::UpdateCheck</name>
    <message>
        <source>keine Antwort von %1 innerhalb von %2 s</source>
        <translation>keine Antwort von %1 innerhalb von %2 s</translation>
    </message>
    <message>
        <source>die erste Zeile der Antwort ist länger als %1 KiB</source>
        <translation>die erste Zeile der Antwort ist länger als %1 KiB</translation>
    </message>
    <message>
        <source>die Antwort ist leer</source>
        <translation>die Antwort ist leer</translation>
    </message>
    <message>
        <source>umgeleitet auf einen anderen Server: %1</source>
        <translation>umgeleitet auf einen anderen Server: %1</translation>
    </message>
    <message>
        <source>umgeleitet von https auf %1</source>
        <translation>umgeleitet von https auf %1</translation>
    </message>
    <message>
        <source>keine Versionsnummer in der Antwort</source>
        <translation>keine Versionsnummer in der Antwort</translation>
    </message>
    <message>
        <source>keine Web-Adresse: %1</source>
        <translation>keine Web-Adresse: %1</translation>
    </message>
    <message>
        <source>%1 nimmt keine Verbindung an</source>
        <translation>%1 nimmt keine Verbindung an</translation>
    </message>
    <message>
        <source>den Server %1 gibt es nicht</source>
        <translation>den Server %1 gibt es nicht</translation>
    </message>
    <message>
        <source>%1 hat die Verbindung beendet</source>
        <translation>%1 hat die Verbindung beendet</translation>
    </message>
    <message>
        <source>zu viele Umleitungen</source>
        <translation>zu viele Umleitungen</translation>
    </message>
    <message>
        <source>keine sichere Verbindung zu %1 (das Zertifikat wurde nicht angenommen)</source>
        <translation>keine sichere Verbindung zu %1 (das Zertifikat wurde nicht angenommen)</translation>
    </message>
    <message>
        <source>das Netzwerk ist nicht erreichbar</source>
        <translation>das Netzwerk ist nicht erreichbar</translation>
    </message>
    <message>
        <source>der Server antwortet mit Status %1</source>
        <translation>der Server antwortet mit Status %1</translation>
    </message>
    <message>
        <source>Netzwerkfehler %1</source>
        <translation>Netzwerkfehler %1</translation>
    </message>
</context>
</TS>

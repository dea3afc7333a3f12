<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="de_DE">
<context>
    <name>Keys</name>
    <message>
        <source>Excel ist nicht aktiv!</source>
        <translation>Excel is not active!</translation>
    </message>
    <message>
        <source>Excel antwortet nicht!</source>
        <translation>Excel does not answer!</translation>
    </message>
    <message>
        <source>Ja</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Nein</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Frage</source>
        <translation>Question</translation>
    </message>
    <message>
        <source>T4</source>
        <translation>Stopwatch: reached %02d:%02d:%02d,%02d</translation>
    </message>
    <message>
        <source>T7</source>
        <translation>StopWatch: %02d:%02d:%02d,%02d are elapsed!</translation>
    </message>
    <message>
        <source>T5</source>
        <translation>There is a new version of the program in the Internet. Would you like to redirected to the download site now?</translation>
    </message>
    <message>
        <source>Es gibt zur Zeit keine aktuellere Version.</source>
        <translation>There is no newer version of the program in the Internet.</translation>
    </message>
    <message>
        <source>Transparenz</source>
        <translation>Transparency</translation>
    </message>
    <message>
        <source>On</source>
        <translation>On</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>T6</source>
        <translation>Hint: For handling the stopwatch please use the mouse or the keyboard. Look for a description of this in the help pages, topic &apos;handling&apos; (Key F1)</translation>
    </message>
    <message>
        <source>Temparix.chm</source>
        <translation>Temparix-en.html</translation>
    </message>
    <message>
        <source>T3</source>
        <translation>Error while trying to start the program/application.</translation>
    </message>
    <message>
        <source>bedienung</source>
        <translation>handling</translation>
    </message>
    <message>
        <source>Sitzung wiederherstellen</source>
        <translation>Restore session</translation>
    </message>
    <message>
        <source>Wiederherstellen</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>Nicht wiederherstellen</source>
        <translation>Do not restore</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>Geräusch-Steuerung aktivieren</source>
        <translation>Enable noise control</translation>
    </message>
    <message>
        <source>Auszuwertender Kanal:</source>
        <translation>Channel to be checked:</translation>
    </message>
    <message>
        <source>Lautstärke:</source>
        <translation>Volume:</translation>
    </message>
    <message>
        <source>Schaltschwelle:</source>
        <translation>Switching level</translation>
    </message>
    <message>
        <source> Start/Stop-Aktionen </source>
        <translation>Start/Stop actions</translation>
    </message>
    <message>
        <source>Keine Aktion</source>
        <translation>Do nothing</translation>
    </message>
    <message>
        <source>Einmalige Aktion:</source>
        <translation>One-time action:</translation>
    </message>
    <message>
        <source>Wiederholte Aktion:</source>
        <translation>Repeated action:</translation>
    </message>
    <message>
        <source> Bei Überschreiten des Pegels </source>
        <translation>In case of level overrun</translation>
    </message>
    <message>
        <source>Starten</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Stoppen</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source> Bei Unterschreiten des Pegels </source>
        <translation>In case of level underrun</translation>
    </message>
    <message>
        <source> Zwischenzeit-Aktionen </source>
        <translation>Interim actions</translation>
    </message>
    <message>
        <source>Bei Überschreiten des Pegels</source>
        <translation>In case of level overrun</translation>
    </message>
    <message>
        <source>Bei Unterschreiten des Pegels</source>
        <translation>In case of level underrun</translation>
    </message>
    <message>
        <source>Nicht beim ersten mal</source>
        <translation>Not for the first time</translation>
    </message>
    <message>
        <source>Ereignis-Logging in Datei:</source>
        <translation>Event-logging</translation>
    </message>
    <message>
        <source>Reset-Button setzt zurück ohne Eingabefenster</source>
        <translation>Reset-Button resets without opening a form</translation>
    </message>
    <message>
        <source>Freigabe-Taste für alle Start-Stopp-Aktionen</source>
        <translation>Enable-button for all start/stop actions</translation>
    </message>
    <message>
        <source>Stopp-Taste setzt die Freigabe automatisch zurück</source>
        <translation>Stop-button resets enable button</translation>
    </message>
    <message>
        <source>Start/Stopp nach Start/Stopp für</source>
        <translation>Disable start/stop after start/stop for</translation>
    </message>
    <message>
        <source>Sekunden sperren</source>
        <translation>seconds</translation>
    </message>
    <message>
        <source>Zwischenzeit nach Start/Stopp für</source>
        <translation>Disable interim after start/stop for</translation>
    </message>
    <message>
        <source>Zwischenzeit nach Zwischenzeit für</source>
        <translation>Disable interim after interim for</translation>
    </message>
    <message>
        <source>Zeitanzeige nach Zwischenzeit für</source>
        <translation>Freeze display after interim for</translation>
    </message>
    <message>
        <source>Sekunden einfrieren (Uhr läuft weiter)</source>
        <translation>seconds (while the clock runs)</translation>
    </message>
    <message>
        <source>Zeit Excel-kompatibel in die Zwischenablage kopieren</source>
        <translation>Copy the time value Excel-like to the clipboard</translation>
    </message>
    <message>
        <source>Uhr setzt bei Nulldurchgang im Countdown nicht mit 59:59 fort,
sondern mit -00:01</source>
        <translation>At zero the countdown goes on with -00:01, not with 59:59</translation>
    </message>
    <message>
        <source>Ungültige Sperrzeit &quot;%1&quot;: erlaubt sind 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 15, 20, 25, 30, 40, 50 oder 60 Sekunden. Der bisherige Wert bleibt.</source>
        <translation>Invalid lock-out time &quot;%1&quot;: allowed are 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 15, 20, 25, 30, 40, 50 or 60 seconds. The value in force stays.</translation>
    </message>
    <message>
        <source>Zeile + 1</source>
        <translation>Row + 1</translation>
    </message>
    <message>
        <source>Zeile + 2</source>
        <translation>Row + 2</translation>
    </message>
    <message>
        <source>Zeile  - 1</source>
        <translation>Row  - 1</translation>
    </message>
    <message>
        <source>Zeile  - 2</source>
        <translation>Row  - 2</translation>
    </message>
    <message>
        <source>Spalte + 1</source>
        <translation>Column + 1</translation>
    </message>
    <message>
        <source>Spalte + 2</source>
        <translation>Column + 2</translation>
    </message>
    <message>
        <source>Spalte  - 1</source>
        <translation>Column  - 1</translation>
    </message>
    <message>
        <source>Spalte  - 2</source>
        <translation>Column  - 2</translation>
    </message>
    <message>
        <source>Zeile/Spalte + 1</source>
        <translation>Row/Column + 1</translation>
    </message>
    <message>
        <source>Zeile/Spalte  - 1</source>
        <translation>Row/Column  - 1</translation>
    </message>
    <message>
        <source>Einmalige Aktion bei Erreichen dieser Zeit:</source>
        <translation>Run action once if reaching this time:</translation>
    </message>
    <message>
        <source>Wiederholte Aktion nach Verstreichen von:</source>
        <translation>Repeat action after this time:</translation>
    </message>
    <message>
        <source>Aktionszeit einstellen</source>
        <translation>Adjust the action time</translation>
    </message>
    <message>
        <source>Meldungsfenster anzeigen</source>
        <translation>Show an alert window</translation>
    </message>
    <message>
        <source>Windows herunterfahren</source>
        <translation>Shutdown windows</translation>
    </message>
    <message>
        <source>Signal an COM-Port: DTR</source>
        <translation>Signal COM-Port: DTR</translation>
    </message>
    <message>
        <source>Signal an COM-Port: RTS</source>
        <translation>Signal COM-Port: RTS</translation>
    </message>
    <message>
        <source>Sound abspielen:</source>
        <translation>Play sound:</translation>
    </message>
    <message>
        <source>Sounddatei wählen</source>
        <translation>Select a sound file</translation>
    </message>
    <message>
        <source>Soundwiedergabe abschalten</source>
        <translation>Stop sound playback</translation>
    </message>
    <message>
        <source>Programm ausführen oder Dokument öffnen:</source>
        <translation>Execute a program or open a document:</translation>
    </message>
    <message>
        <source>Programm oder Dokument wählen</source>
        <translation>Select a program or document</translation>
    </message>
    <message>
        <source>Blinken bei Erreichen dieser Zeit:</source>
        <translation>Blink at reaching this time:</translation>
    </message>
    <message>
        <source>Blinkzeit wählen</source>
        <translation>Select the blink time</translation>
    </message>
    <message>
        <source>Uhr stoppt bei Erreichen von:</source>
        <translation>Counting stops at 00:00:00</translation>
    </message>
    <message>
        <source>Stoppzeit wählen</source>
        <translation>Select the stop time</translation>
    </message>
    <message>
        <source>Sprachausgabe (Siehe Anleitung dazu auf den Hilfeseiten)</source>
        <translation>Speech output (see the help pages)</translation>
    </message>
    <message>
        <source>Zeit bei &quot;Stopp&quot; automatisch in die Zwischenablage kopieren</source>
        <translation>Copy the time to the clipboard at &quot;Stop&quot;</translation>
    </message>
    <message>
        <source>Zeit bei &quot;Stopp&quot; in die aktive Excel-Zelle einfügen, und:</source>
        <translation>Insert the time at &quot;Stop&quot; into the active cell, and:</translation>
    </message>
    <message>
        <source>Zeit bei &quot;Zwischenzeit&quot; automatisch in die Zwischenablage kopieren</source>
        <translation>Copy the time to the clipboard at &quot;Interim time&quot;</translation>
    </message>
    <message>
        <source>Zeit bei &quot;Zwischenzeit&quot; in die aktive Excel-Zelle einfügen, und:</source>
        <translation>Insert the time at &quot;Interim time&quot; into the active cell, and:</translation>
    </message>
    <message>
        <source>Dabei Excel-Cursor nach &quot;Stopp&quot; in eine neue Zeile/Spalte schalten</source>
        <translation>Move the cell cursor to a new row/column after &quot;Stop&quot;</translation>
    </message>
    <message>
        <source>Zwischenzeiten bei &quot;Start&quot; automatisch löschen</source>
        <translation>Delete the interim times at &quot;Start&quot;</translation>
    </message>
    <message>
        <source>Stellen Sie hier systemweite Tastenkombinationen</source>
        <translation>Configure here systemwide key shortcuts</translation>
    </message>
    <message>
        <source>zum Bedienen der Uhr ein:</source>
        <translation>for controlling the watch</translation>
    </message>
    <message>
        <source>Starten und Stoppen:</source>
        <translation>Start and stop:</translation>
    </message>
    <message>
        <source>Tastencode senden bei Start/Stop:</source>
        <translation>Send key code at start/stop</translation>
    </message>
    <message>
        <source>Zurücksetzen:</source>
        <translation>Reset:</translation>
    </message>
    <message>
        <source>Zwischenzeit nehmen:</source>
        <translation>Interim time:</translation>
    </message>
    <message>
        <source>Umschalten Transparent ja/nein:</source>
        <translation>Switch transparency yes/no</translation>
    </message>
    <message>
        <source>Zeit in die Zwischenablage übernehmen:</source>
        <translation>Copy time value to clipboard</translation>
    </message>
    <message>
        <source>Hotkey wählen</source>
        <translation>Select a shortcut</translation>
    </message>
    <message>
        <source>Temparix mit Windows starten</source>
        <translation>Start the stopwatch with windows</translation>
    </message>
    <message>
        <source>Uhr beginnt bei Programmstart mit</source>
        <translation>The watch beginns at start with</translation>
    </message>
    <message>
        <source>Startzeit wählen</source>
        <translation>Select start time</translation>
    </message>
    <message>
        <source>und zählt dann automatisch</source>
        <translation>and counts automatically</translation>
    </message>
    <message>
        <source>hoch</source>
        <translation>Up</translation>
    </message>
    <message>
        <source>runter (Countdown)</source>
        <translation>Down</translation>
    </message>
    <message>
        <source>Countdown zählen, der zu dieser Zeit endet:</source>
        <translation>Start with countdown that ends at this time:</translation>
    </message>
    <message>
        <source>Täglich neu</source>
        <translation>Daily new</translation>
    </message>
    <message>
        <source>Uhr Startet immer von 00:00</source>
        <translation>Clock allways starts at 00:00</translation>
    </message>
    <message>
        <source>Uhr beginnt bei erreichen von 00:00 automatisch neu</source>
        <translation>Clock restarts automatically if 00:00 was reached</translation>
    </message>
    <message>
        <source>Seriellen Eingang aktivieren:</source>
        <translation>Activate serial interface:</translation>
    </message>
    <message>
        <source>COM-Port hier wählen</source>
        <translation>Select a COM-Port</translation>
    </message>
    <message>
        <source> Auswahl der Start-/Stop-Bedingung </source>
        <translation>Select the start/stop condition</translation>
    </message>
    <message>
        <source>Start bei DSR = 1 und Stop bei DSR = 0</source>
        <translation>Start at DSR = 1 and stop at DSR = 0</translation>
    </message>
    <message>
        <source>Start bei DSR = 0 und Stop bei DSR = 1</source>
        <translation>Start at DSR = 0 and stop at DSR = 1</translation>
    </message>
    <message>
        <source>Start/Stop  bei Wechsel von DSR 0 -&gt; 1</source>
        <translation>Start/Stop at a change of DSR 0 -&gt; 1</translation>
    </message>
    <message>
        <source>Start/Stop  bei Wechsel von DSR 1 -&gt; 0</source>
        <translation>Start/Stop at a change of DSR 1 -&gt; 0</translation>
    </message>
    <message>
        <source>Start einmalig ausführ. bis Zurücksetzen</source>
        <translation>Start once und count until Reset</translation>
    </message>
    <message>
        <source> Auswertung einer Signaländerung am CTS-Eingang </source>
        <translation> Action triggered by changing signal at CTS-Pin</translation>
    </message>
    <message>
        <source>Zurücksetzen der Uhr bei 0 -&gt; 1</source>
        <translation>Reset the clock at 0 -&gt; 1</translation>
    </message>
    <message>
        <source>Zurücksetzen der Uhr bei 1 -&gt; 0</source>
        <translation>Reset the clock at 1 -&gt; 0</translation>
    </message>
    <message>
        <source>Zwischenzeit nehmen bei 0 -&gt; 1</source>
        <translation>Take an interim time at 0 -&gt; 1</translation>
    </message>
    <message>
        <source>Zwischenzeit nehmen bei 1 -&gt; 0</source>
        <translation>Take an interim time at 1 -&gt; 0</translation>
    </message>
    <message>
        <source>Ausgangssignal beim Starten und Stoppen der Uhr </source>
        <translation>Signal output when clock starts/stops</translation>
    </message>
    <message>
        <source>Aktivieren</source>
        <translation>Activate</translation>
    </message>
    <message>
        <source>Signal an DTR</source>
        <translation>Signal DTR</translation>
    </message>
    <message>
        <source>Signal an RTS</source>
        <translation>Signal RTS</translation>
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
        <translation>Pin assignment of common serial interfaces:  &lt;span style=&apos;color:#e00000&apos;&gt;DSR&lt;/span&gt; 9-pin 6, 25-pin 6 · &lt;span style=&apos;color:#00b000&apos;&gt;CTS&lt;/span&gt; 9-pin 8, 25-pin 5 · &lt;span style=&apos;color:#0060ff&apos;&gt;Ground&lt;/span&gt; 9-pin 5, 25-pin 7</translation>
    </message>
    <message>
        <source>Name eines Plugins (DLL, zum Einbinden spezieller Hardware in die Temparix):</source>
        <translation>Name of a PlugIn (DLL, to connect to various hardware):</translation>
    </message>
    <message>
        <source>Programmbibliotheken (*.so)</source>
        <translation>Shared libraries (*.so)</translation>
    </message>
    <message>
        <source>Anzeige in Sekunden-Zehnerunterteilung (Standard):</source>
        <translation>Display in second-decimal-parts (default):</translation>
    </message>
    <message>
        <source>Anzeige zehntel Sekunden</source>
        <translation>Display tenth seconds</translation>
    </message>
    <message>
        <source>Anzeige hundertstel Sekunden</source>
        <translation>Display hundredth seconds</translation>
    </message>
    <message>
        <source>Anzeige tausendstel Sekunden</source>
        <translation>Display milliseconds</translation>
    </message>
    <message>
        <source>Anzeige in 40 ms Sekunden-Unterteilung (25/Sek)</source>
        <translation>Display in 40ms-parts (25/sec):</translation>
    </message>
    <message>
        <source>Anzahl Stellen der Stundenanzeige:</source>
        <translation>Number of digits for hours</translation>
    </message>
    <message>
        <source>Stelle(n)</source>
        <translation>Digit(s)</translation>
    </message>
    <message>
        <source>Schriftfarbe:</source>
        <translation>Text color:</translation>
    </message>
    <message>
        <source>Schriftfarbe wählen</source>
        <translation>Select the text colour</translation>
    </message>
    <message>
        <source>Hintergrundfarbe:</source>
        <translation>Background color:</translation>
    </message>
    <message>
        <source>Hintergrundfarbe wählen</source>
        <translation>Select the background colour</translation>
    </message>
    <message>
        <source>Blinkfarbe:</source>
        <translation>Blink color:</translation>
    </message>
    <message>
        <source>Blinkfarbe wählen</source>
        <translation>Select the blink colour</translation>
    </message>
    <message>
        <source>Temparix immer das oberstes Fenster</source>
        <translation>Stopwatch allways top window</translation>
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
        <translation>Hide desktop and fill with this colour/image:</translation>
    </message>
    <message>
        <source>Desktopfarbe wählen</source>
        <translation>Select a desktop colour</translation>
    </message>
    <message>
        <source>Desktopbild wählen</source>
        <translation>Select a desktop image</translation>
    </message>
    <message>
        <source>Hinweis: Die Größe der Zahlen der Uhr verändern Sie, indem Sie das Fenster der Uhr am Rand klicken und es dann auf die gewünschte Größe ziehen.</source>
        <translation>Hint: You change the size of the digits by clicking the border of the clock&apos;s window and dragging it to the size you want.</translation>
    </message>
    <message>
        <source>Ein Profil speichert alle Einstellungen der Uhr unter einem Namen. Sie können hier ein Profil wählen oder beim Aufruf der Uhr das Profil angeben, mit dem die Uhr starten soll. Sehen Sie dazu auch die Hilfeseiten (Taste F1).</source>
        <translation>A profile contains all settings of the program. Up to ten profiles can be saved and retrieved. See help pages for additional informations (Press F1).</translation>
    </message>
    <message>
        <source>Profil wählen:</source>
        <translation>Select profile:</translation>
    </message>
    <message>
        <source>Profil speichern</source>
        <translation>Save profile</translation>
    </message>
    <message>
        <source>Einstellungen</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Oberfläche</source>
        <translation>Surface</translation>
    </message>
    <message>
        <source>Anzeige</source>
        <translation>Precision</translation>
    </message>
    <message>
        <source>Aktionen</source>
        <translation>Actions</translation>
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
        <translation>Serial Interface</translation>
    </message>
    <message>
        <source>PlugIn DLL</source>
        <translation>PlugIn DLL</translation>
    </message>
    <message>
        <source>Geräusch-Steuerung</source>
        <translation>Noise-Control</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Profiles</translation>
    </message>
    <message>
        <source>Sonstiges</source>
        <translation>Others</translation>
    </message>
    <message>
        <source>Auswahl...</source>
        <translation>Selection...</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Übernehmen</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Die laufende Uhr im Netzwerk zeigen (Browser)</source>
        <translation>Show the running clock on the network (browser)</translation>
    </message>
    <message>
        <source>Port:</source>
        <translation>Port:</translation>
    </message>
    <message>
        <source>Erreichbar aus dem ganzen Netzwerk</source>
        <translation>Reachable from the whole network</translation>
    </message>
    <message>
        <source>Nur von diesem Rechner aus</source>
        <translation>From this computer only</translation>
    </message>
    <message>
        <source>Neu erzeugen</source>
        <translation>New</translation>
    </message>
    <message>
        <source>Link zum Ansehen:</source>
        <translation>Link for viewing:</translation>
    </message>
    <message>
        <source>Link zum Bedienen (nicht weitergeben):</source>
        <translation>Link for controlling (keep it to yourself):</translation>
    </message>
    <message>
        <source>Die Live-Ansicht ist aus. Beim Einschalten entstehen die Links.</source>
        <translation>The live view is off. Switching it on makes the links.</translation>
    </message>
    <message>
        <source>Stand: %1</source>
        <translation>State: %1</translation>
    </message>
    <message>
        <source>Live-Ansicht</source>
        <translation>Live view</translation>
    </message>
    <message>
        <source>Stationen:</source>
        <translation>Stations:</translation>
    </message>
    <message>
        <source>Station</source>
        <translation>Station</translation>
    </message>
    <message>
        <source>Als Station einer anderen Uhr: ihr Link zum Bedienen (wie ihre Seite &quot;Live-Ansicht&quot; ihn zeigt):</source>
        <translation>As a station of another clock: its control link (as its page &quot;Live view&quot; shows it):</translation>
    </message>
    <message>
        <source>Keine Station: diese Uhr zählt selbst.</source>
        <translation>No station: this clock counts on its own.</translation>
    </message>
    <message>
        <source>Kein Link einer Uhr: %1.</source>
        <translation>Not a clock&apos;s link: %1.</translation>
    </message>
    <message>
        <source>Station der Uhr %1:%2: sie zeigt deren Zeit und schickt jeden Befehl dorthin.</source>
        <translation>Station of the clock %1:%2: it shows that clock&apos;s time and sends every command there.</translation>
    </message>
</context>
<context>
    <name>temparix::AboutBox</name>
    <message>
        <source>Frequenz: %lld Ticks/Sekunde</source>
        <translation>Frequency: %lld ticks/second</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>temparix::AdapterInput</name>
    <message>
        <source>Der Adapter hat auf seine Beendigung nicht innerhalb von 2 s geantwortet; er läuft weiter, ohne dass das Programm auf ihn wartet.</source>
        <translation>The adapter did not answer its stop request within 2 s; it runs on, and the program does not wait for it.</translation>
    </message>
    <message>
        <source>Der Adapter %1 ist beim Starten abgestürzt und wird nicht mehr geladen, bis Sie ihn in den Einstellungen erneut wählen.</source>
        <translation>The adapter %1 crashed while starting and is not loaded again until you choose it again in the settings.</translation>
    </message>
</context>
<context>
    <name>temparix::ClockSession</name>
    <message>
        <source>Das Journal kann nicht geschrieben werden (%1). Die Uhr läuft weiter, aber bricht das Programm ab, ist die Sitzung verloren.</source>
        <translation>The journal cannot be written (%1). The clock runs on, but if the program breaks off, the session is lost.</translation>
    </message>
    <message>
        <source>Die Uhr stand bei %1.</source>
        <translation>The clock stood at %1.</translation>
    </message>
    <message>
        <source>Die Uhr lief und läuft weiter: jetzt %1, gezählt mit dem Zähler dieses Systemstarts (nur das Programm war beendet).</source>
        <translation>The clock was running and runs on: now %1, counted with the counter of this system start (only the program had ended).</translation>
    </message>
    <message>
        <source>Die Uhr lief und läuft weiter: jetzt %1, gezählt nach der Systemuhr (der Rechner wurde inzwischen neu gestartet).</source>
        <translation>The clock was running and runs on: now %1, counted by the system clock (the computer has been restarted since).</translation>
    </message>
    <message>
        <source>Gesicherte Zwischenzeiten: %1.</source>
        <translation>Laps kept: %1.</translation>
    </message>
    <message>
        <source>Temparix wurde zuletzt nicht regulär beendet.

%1
%2

Soll die Sitzung wiederhergestellt werden? Wenn nicht, bleibt sie als %3 erhalten (die Zwischenzeiten als CSV daneben).</source>
        <translation>Temparix did not end properly last time.

%1
%2

Restore the session? If not, it is kept as %3 (the laps as CSV beside it).</translation>
    </message>
    <message>
        <source>Unter Wayland vergibt die Arbeitsumgebung die Tasten; neben jeder Funktion steht, was sie zugewiesen hat.</source>
        <translation>On Wayland the desktop assigns the keys; beside each function is what it assigned.</translation>
    </message>
    <message>
        <source>Die Arbeitsumgebung wurde nach den Tasten gefragt und hat noch nicht geantwortet.</source>
        <translation>The desktop has been asked for the keys and has not answered yet.</translation>
    </message>
    <message>
        <source>Systemweite Tasten sind hier nicht verfügbar (%1).</source>
        <translation>System-wide keys are not available here (%1).</translation>
    </message>
    <message>
        <source>Zugewiesen: %1</source>
        <translation>Assigned: %1</translation>
    </message>
    <message>
        <source>Nicht verfügbar: unter Wayland kann kein Programm einem anderen Tasten senden.</source>
        <translation>Not available: on Wayland no program can send keys to another.</translation>
    </message>
    <message>
        <source>Unter Wayland entscheidet die Arbeitsumgebung, welches Fenster oben liegt.</source>
        <translation>On Wayland the desktop decides which window stays on top.</translation>
    </message>
    <message>
        <source>Anzeige: %1, systemweite Tasten in Kraft</source>
        <translation>Display: %1, system-wide keys in force</translation>
    </message>
    <message>
        <source>Anzeige: %1, systemweite Tasten nicht in Kraft</source>
        <translation>Display: %1, system-wide keys not in force</translation>
    </message>
    <message>
        <source>Die Arbeitsumgebung hat die Tasten abgelehnt (%1).</source>
        <translation>The desktop refused the keys (%1).</translation>
    </message>
    <message>
        <source>Die Arbeitsumgebung bietet keine systemweiten Tasten an (%1).</source>
        <translation>The desktop offers no system-wide keys (%1).</translation>
    </message>
    <message>
        <source>Es konnte nicht beiseitegelegt werden.</source>
        <translation>It could not be set aside.</translation>
    </message>
    <message>
        <source>Es liegt unter %1.</source>
        <translation>It is kept as %1.</translation>
    </message>
    <message>
        <source>Das Journal der letzten Sitzung stammt von einer neueren Version und kann nicht gelesen werden. %1</source>
        <translation>The journal of the last session comes from a newer version and cannot be read. %1</translation>
    </message>
    <message>
        <source>Das Journal der letzten Sitzung ist beschädigt und kann nicht gelesen werden. %1</source>
        <translation>The journal of the last session is damaged and cannot be read. %1</translation>
    </message>
    <message>
        <source>Beim letzten Beenden (Abmelden oder Herunterfahren) konnten die Einstellungen nicht gespeichert werden:
%1</source>
        <translation>When Temparix last ended (logout or shutdown) the settings could not be saved:
%1</translation>
    </message>
    <message>
        <source>Temparix wurde zuletzt nicht regulär beendet.

%1
%2

Soll die Sitzung wiederhergestellt werden? Wenn nicht, geht sie verloren: sie konnte nicht beiseitegelegt werden.</source>
        <translation>Temparix did not end normally last time.

%1
%2

Restore the session? If not, it is lost: it could not be set aside.</translation>
    </message>
    <message>
        <source>Temparix läuft mit diesem Profil schon einmal; diese zweite Instanz führt kein Journal, ihre Sitzung kann nach einem Absturz nicht wiederhergestellt werden.</source>
        <translation>Temparix already runs with this profile; this second instance keeps no journal, and its session cannot be restored after a crash.</translation>
    </message>
    <message>
        <source>Kein Platz mehr auf dem Datenträger</source>
        <translation>No space left on the disk</translation>
    </message>
    <message>
        <source>Das Kontingent auf dem Datenträger ist erschöpft</source>
        <translation>The disk quota is used up</translation>
    </message>
    <message>
        <source>Keine Berechtigung</source>
        <translation>Permission denied</translation>
    </message>
    <message>
        <source>Das Dateisystem ist nur lesbar</source>
        <translation>The file system is read-only</translation>
    </message>
    <message>
        <source>Zu viele Ebenen symbolischer Verknüpfungen</source>
        <translation>Too many levels of symbolic links</translation>
    </message>
    <message>
        <source>Kein Ordner</source>
        <translation>Not a folder</translation>
    </message>
    <message>
        <source>Ist ein Ordner</source>
        <translation>Is a folder</translation>
    </message>
    <message>
        <source>Datei oder Ordner nicht vorhanden</source>
        <translation>No such file or folder</translation>
    </message>
    <message>
        <source>Ein-/Ausgabefehler</source>
        <translation>Input/output error</translation>
    </message>
    <message>
        <source>Die Datei ist zu groß</source>
        <translation>The file is too large</translation>
    </message>
    <message>
        <source>abgebrochen</source>
        <translation>cancelled by the user</translation>
    </message>
    <message>
        <source>von der Arbeitsumgebung beendet</source>
        <translation>ended by the desktop</translation>
    </message>
    <message>
        <source>Antwort %1</source>
        <translation>answer %1</translation>
    </message>
    <message>
        <source>die Anzeige ist nicht X11, sondern %1</source>
        <translation>the display is not X11 but %1</translation>
    </message>
    <message>
        <source>keine Verbindung zum X-Server</source>
        <translation>no connection to the X server</translation>
    </message>
    <message>
        <source>dieses Programm ist ohne X11 gebaut</source>
        <translation>this program was built without X11</translation>
    </message>
    <message>
        <source>kein Sitzungsbus</source>
        <translation>no session bus</translation>
    </message>
    <message>
        <source>kein Desktop-Portal am Sitzungsbus</source>
        <translation>no desktop portal on the session bus</translation>
    </message>
    <message>
        <source>das Desktop-Portal antwortet nicht</source>
        <translation>the desktop portal does not answer</translation>
    </message>
    <message>
        <source>das Desktop-Portal konnte nicht gestartet werden</source>
        <translation>the desktop portal could not be started</translation>
    </message>
    <message>
        <source>das Desktop-Portal kennt keine systemweiten Tasten</source>
        <translation>the desktop portal offers no global shortcuts</translation>
    </message>
    <message>
        <source>keine Sitzung: %1</source>
        <translation>no session: %1</translation>
    </message>
    <message>
        <source>die Antwort nennt keine Sitzung</source>
        <translation>the answer names no session</translation>
    </message>
    <message>
        <source>nicht vergeben: %1</source>
        <translation>not bound: %1</translation>
    </message>
    <message>
        <source>die Anfrage %1 ist gescheitert: %2</source>
        <translation>the request %1 failed: %2</translation>
    </message>
    <message>
        <source>Station: nicht verbunden seit %1, wartende Befehle: %2</source>
        <translation>Station: not connected since %1, commands waiting: %2</translation>
    </message>
    <message>
        <source>Station: verbunden</source>
        <translation>Station: connected</translation>
    </message>
    <message>
        <source>Station: verbunden, ± %1 ms</source>
        <translation>Station: connected, ± %1 ms</translation>
    </message>
    <message>
        <source>Station: verbunden, ± %1 ms (Systemuhr)</source>
        <translation>Station: connected, ± %1 ms (system clock)</translation>
    </message>
</context>
<context>
    <name>temparix::ControlPanel</name>
    <message>
        <source>Zwischenzeit</source>
        <translation>Interim</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>Vorwärts zählen</source>
        <translation>Count forwards</translation>
    </message>
    <message>
        <source>Rückwärts zählen</source>
        <translation>Count backwards</translation>
    </message>
    <message>
        <source>Geräusch-Steuerung Aus</source>
        <translation>Noise control off</translation>
    </message>
    <message>
        <source>Geräusch-Steuerung Ein</source>
        <translation>Noise control on</translation>
    </message>
    <message>
        <source>Medienwiedergabe auschalten</source>
        <translation>Stop sound playback</translation>
    </message>
</context>
<context>
    <name>temparix::HotkeyDialog</name>
    <message>
        <source>Hotkey einstellen</source>
        <translation>Adjust a hotkey</translation>
    </message>
    <message>
        <source>Kein Hotkey</source>
        <translation>No Hotkey</translation>
    </message>
    <message>
        <source>Umschalt (Shift)</source>
        <translation>Shift</translation>
    </message>
    <message>
        <source>Steuerung (Ctrl)</source>
        <translation>Control</translation>
    </message>
    <message>
        <source>Alt</source>
        <translation>Alt</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Übernehmen</source>
        <translation>Apply</translation>
    </message>
</context>
<context>
    <name>temparix::Hotkeys</name>
    <message>
        <source>der gespeicherte Tastencode %1 ist ungültig</source>
        <translation>the stored key code %1 is not valid</translation>
    </message>
</context>
<context>
    <name>temparix::LapWindow</name>
    <message>
        <source>Zwischenzeiten</source>
        <translation>Interim time values</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Speichern</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Zeiten löschen</source>
        <translation>Delete items</translation>
    </message>
</context>
<context>
    <name>temparix::MainMenus</name>
    <message>
        <source>&amp;Datei</source>
        <translation>File</translation>
    </message>
    <message>
        <source>&amp;Beenden</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>&amp;Bearbeiten</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>&amp;Kopieren</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>&amp;Extras</source>
        <translation>Tools</translation>
    </message>
    <message>
        <source>&amp;Einstellungen</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Sprache</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>Oberfläche</source>
        <translation>Skin</translation>
    </message>
    <message>
        <source>Transparenz ein/aus</source>
        <translation>Transparency on/off</translation>
    </message>
    <message>
        <source>&amp;?</source>
        <translation>?</translation>
    </message>
    <message>
        <source>Hilfe</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Internet-Forum</source>
        <translation>Internet-Forum</translation>
    </message>
    <message>
        <source>Neue Version suchen</source>
        <translation>Look for a newer version</translation>
    </message>
    <message>
        <source>&amp;Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Einstellungen</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Kopieren</source>
        <translation>Copy</translation>
    </message>
</context>
<context>
    <name>temparix::MainWindow</name>
    <message>
        <source>Fehler: %1</source>
        <translation>Error: %1</translation>
    </message>
</context>
<context>
    <name>temparix::MediaPlayer</name>
    <message>
        <source>die Datei enthält keinen Ton</source>
        <translation>the file holds no sound</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; gibt es nicht.</source>
        <translation>The file &quot;%1&quot; does not exist.</translation>
    </message>
    <message>
        <source>die Datei lässt sich nicht abspielen</source>
        <translation>the file cannot be played</translation>
    </message>
    <message>
        <source>das Tonmodul (temparix-audio) fehlt</source>
        <translation>the sound module (temparix-audio) is missing</translation>
    </message>
</context>
<context>
    <name>temparix::NoticeDialog</name>
    <message>
        <source>Hinweis</source>
        <translation>Hint</translation>
    </message>
    <message>
        <source>Diesen Hinweis nie wieder zeigen</source>
        <translation>Don&apos;t show this tip again</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>temparix::PresetDialog</name>
    <message>
        <source>Vorgabe</source>
        <translation>Presetting</translation>
    </message>
    <message>
        <source>Stunden</source>
        <translation>Hours</translation>
    </message>
    <message>
        <source>Minuten</source>
        <translation>Minutes</translation>
    </message>
    <message>
        <source>Sekunden</source>
        <translation>Seconds</translation>
    </message>
    <message>
        <source>Hundertstel Sekunden</source>
        <translation>Hundredth seconds</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Übernehmen</source>
        <translation>Apply</translation>
    </message>
</context>
<context>
    <name>temparix::SerialInput</name>
    <message>
        <source>Der Benutzer gehört nicht zur Gruppe &quot;%1&quot; des Geräts.</source>
        <translation>The user is not in the device&apos;s group &quot;%1&quot;.</translation>
    </message>
</context>
<context>
    <name>temparix::UpdateCheck</name>
    <message>
        <source>keine Antwort von %1 innerhalb von %2 s</source>
        <translation>no answer from %1 within %2 s</translation>
    </message>
    <message>
        <source>die erste Zeile der Antwort ist länger als %1 KiB</source>
        <translation>the answer&apos;s first line is longer than %1 KiB</translation>
    </message>
    <message>
        <source>die Antwort ist leer</source>
        <translation>the answer is empty</translation>
    </message>
    <message>
        <source>umgeleitet auf einen anderen Server: %1</source>
        <translation>redirected to another server: %1</translation>
    </message>
    <message>
        <source>umgeleitet von https auf %1</source>
        <translation>redirected from https to %1</translation>
    </message>
    <message>
        <source>keine Versionsnummer in der Antwort</source>
        <translation>no version number in the answer</translation>
    </message>
    <message>
        <source>keine Web-Adresse: %1</source>
        <translation>not a web address: %1</translation>
    </message>
    <message>
        <source>%1 nimmt keine Verbindung an</source>
        <translation>%1 does not take connections</translation>
    </message>
    <message>
        <source>den Server %1 gibt es nicht</source>
        <translation>there is no server %1</translation>
    </message>
    <message>
        <source>%1 hat die Verbindung beendet</source>
        <translation>%1 closed the connection</translation>
    </message>
    <message>
        <source>zu viele Umleitungen</source>
        <translation>too many redirections</translation>
    </message>
    <message>
        <source>keine sichere Verbindung zu %1 (das Zertifikat wurde nicht angenommen)</source>
        <translation>no secure connection to %1 (the certificate was not accepted)</translation>
    </message>
    <message>
        <source>das Netzwerk ist nicht erreichbar</source>
        <translation>the network cannot be reached</translation>
    </message>
    <message>
        <source>der Server antwortet mit Status %1</source>
        <translation>the server answers with status %1</translation>
    </message>
    <message>
        <source>Netzwerkfehler %1</source>
        <translation>network error %1</translation>
    </message>
</context>
</TS>

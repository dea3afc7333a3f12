<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="de_DE">
<context>
    <name>Setup</name>
    <message>
        <source>Lizenzvereinbarung</source>
        <translation>License agreement</translation>
    </message>
    <message>
        <source>Ich akzeptiere die Lizenzvereinbarung</source>
        <translation>I accept the license agreement</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Notiz</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>Die Software kann nicht installiert werden, weil Sie die Lizenzvereinbarung nicht akzeptiert haben.</source>
        <translation>The software cannot installed because you didn&apos;t confirmed the license agreement.</translation>
    </message>
    <message>
        <source>Fehler beim Schreiben von %s: %s
Vermutlich ist die Komponente gerade aktiv oder die Festplatte ist voll.

Beenden Sie %s und klicken Sie auf &apos;Ja&apos;, um den Vorgang zu wiederholen;

Klicken Sie auf &apos;Nein&apos;, um die Installation trotz des Fehlers fortzusetzen;

Klicken Sie auf Abbrechen, um die Installation abzubrechen.</source>
        <translation>Error whiel writing of %s: %s
May be the component is still active now or the drive is full.

Stop %s and click &apos;Yes&apos;, to repeat;

click &apos;No&apos;, to continue instalation despite the error;

click cancel to stop the installation process.</translation>
    </message>
    <message>
        <source>Die Installation wurde unvollständig abgebrochen.</source>
        <translation>The installation process was canceled and is incomplete.</translation>
    </message>
    <message>
        <source>ZIP-Archiv kopieren...</source>
        <translation>Copying the ZIP-archive...</translation>
    </message>
    <message>
        <source>Fehler beim Öffnen des Moduls: %s</source>
        <translation>Error while opening modul: %s</translation>
    </message>
    <message>
        <source>Fehler Schreiben %s: %d/%s</source>
        <translation>Error writing %s: %d/%s</translation>
    </message>
    <message>
        <source>Setup.exe kopieren...</source>
        <translation>Copying Setup.exe...</translation>
    </message>
    <message>
        <source>Abbruch nach Fehler.</source>
        <translation>Aborted after error.</translation>
    </message>
    <message>
        <source>Installation fertig.</source>
        <translation>Installation finished.</translation>
    </message>
    <message>
        <source>Installations-Verzeichnis:</source>
        <translation>Installation-directory</translation>
    </message>
    <message>
        <source>Desktop-Verknüpfung anlegen</source>
        <translation>Create Desktop Icon</translation>
    </message>
    <message>
        <source>Eintrag im Start-Menü</source>
        <translation>Entry in Start-Menu</translation>
    </message>
    <message>
        <source>Programm starten</source>
        <translation>Start program</translation>
    </message>
    <message>
        <source>Installation beginnen</source>
        <translation>Start installation</translation>
    </message>
    <message>
        <source>Schliessen</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Frage</source>
        <translation>Question</translation>
    </message>
    <message>
        <source>Deinstallation starten...</source>
        <translation>Starting deinstallation...</translation>
    </message>
    <message>
        <source>Lösche %s...</source>
        <translation>Delete %s...</translation>
    </message>
    <message>
        <source>Deinstallation abgeschlossen.</source>
        <translation>Deinstallation finished.</translation>
    </message>
    <message>
        <source>Deinstallation beginnen</source>
        <translation>Start deinstallation</translation>
    </message>
</context>
</TS>

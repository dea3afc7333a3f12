/*
 * Turns the state of the system-wide hotkeys into translated sentences. PageNote picks a sentence
 * by status and, where the hotkeys are refused or missing, puts the backend's reason, worded by
 * ReasonText, in its brackets. The two static functions ask only what the display can do and
 * return an empty text when there is nothing to explain. The texts are looked up under
 * temparix::ClockSession, the context the class declares, so their catalogue entries must stand
 * there.
 */
#include "session/hotkeynotes.h"

#include "inputs/displayplatform.h"

namespace temparix {

namespace {

// Why the hotkeys are not in force, in the program's language.
QString ReasonText(const HotkeyReason& why) {
    using P = HotkeyReason::Problem;
    // Shared by NoSession and Answer. Codes 1 and 2 have words; any other, 0 included, appears as
    // its number, so 7 gives "Antwort 7".
    const auto answered = [&why] {
        switch (why.answer) {
            case 1:
                return HotkeyNotes::tr("abgebrochen");
            case 2:
                return HotkeyNotes::tr("von der Arbeitsumgebung beendet");
            default:
                return HotkeyNotes::tr("Antwort %1").arg(why.answer);
        }
    };
    // No default here, so a compiler can warn when a Problem is added without a text.
    switch (why.problem) {
        case P::None:
            return QStringLiteral("-");
        case P::NotX11:
            return HotkeyNotes::tr("die Anzeige ist nicht X11, sondern %1")
                .arg(QString::fromStdString(why.detail));
        case P::NoXConnection:
            return HotkeyNotes::tr("keine Verbindung zum X-Server");
        case P::NoX11Backend:
            return HotkeyNotes::tr("dieses Programm ist ohne X11 gebaut");
        case P::NoSessionBus:
            return HotkeyNotes::tr("kein Sitzungsbus");
        case P::NoPortal:
            return HotkeyNotes::tr("kein Desktop-Portal am Sitzungsbus");
        case P::PortalSilent:
            return HotkeyNotes::tr("das Desktop-Portal antwortet nicht");
        case P::PortalNotStarted:
            return HotkeyNotes::tr("das Desktop-Portal konnte nicht gestartet werden");
        case P::NoGlobalShortcuts:
            return HotkeyNotes::tr("das Desktop-Portal kennt keine systemweiten Tasten");
        case P::NoSession:
            // Nests one text in another: answer 1 gives "keine Sitzung: abgebrochen".
            return HotkeyNotes::tr("keine Sitzung: %1").arg(answered());
        case P::NoSessionHandle:
            return HotkeyNotes::tr("die Antwort nennt keine Sitzung");
        case P::Answer:
            return answered();
        case P::BoundNone:
            return HotkeyNotes::tr("nicht vergeben: %1").arg(QString::fromStdString(why.detail));
        case P::CallFailed:
            // Both values go into one arg call, so a "%1" inside the detail is not taken for a
            // placeholder.
            return HotkeyNotes::tr("die Anfrage %1 ist gescheitert: %2")
                .arg(QString::fromStdString(why.detail), QString::fromStdString(why.message));
    }
    return {};
}

}  // namespace

QString HotkeyNotes::PageNote() const {
    switch (hotkeys_.status()) {
        case HotkeyStatus::InForce:
            // An empty note when the keys apply exactly as the user set them.
            if (!CurrentAbilities().desktopAssignsKeys) return {};
            return tr(
                "Unter Wayland vergibt die Arbeitsumgebung die Tasten; neben jeder Funktion "
                "steht, was sie zugewiesen hat.");
        case HotkeyStatus::Asking:
            return tr(
                "Die Arbeitsumgebung wurde nach den Tasten gefragt und hat noch nicht "
                "geantwortet.");
        // A refusal has its own reason, refused(); the other failures read unavailable(). This
        // status and NoPortal need a backend to be present.
        case HotkeyStatus::Refused:
            return tr("Die Arbeitsumgebung hat die Tasten abgelehnt (%1).")
                .arg(ReasonText(hotkeys_.backend()->refused()));
        case HotkeyStatus::NoPortal:
            return tr("Die Arbeitsumgebung bietet keine systemweiten Tasten an (%1).")
                .arg(ReasonText(hotkeys_.backend()->unavailable()));
        case HotkeyStatus::NotAvailable:
            break;
    }
    // NotAvailable can occur without a backend; the reason is then "-", as for Problem::None.
    return tr("Systemweite Tasten sind hier nicht verfügbar (%1).")
        .arg(hotkeys_.backend() ? ReasonText(hotkeys_.backend()->unavailable())
                                : QStringLiteral("-"));
}

QString HotkeyNotes::Assigned(HotkeyFunction function) const {
    const std::string given = hotkeys_.assigned(function);
    // Without a key the label is left out too.
    return given.empty() ? QString() : tr("Zugewiesen: %1").arg(QString::fromStdString(given));
}

QString HotkeyNotes::KeyCodeUnavailable() {
    if (CurrentAbilities().sendsKeys) return {};
    return tr("Nicht verfügbar: unter Wayland kann kein Programm einem anderen Tasten senden.");
}

QString HotkeyNotes::StayOnTopUnavailable() {
    if (CurrentAbilities().keepsOnTop) return {};
    return tr("Unter Wayland entscheidet die Arbeitsumgebung, welches Fenster oben liegt.");
}

QString HotkeyNotes::PlatformLine() const {
    const QString platform = QString::fromStdString(DisplayName());
    // Every status but InForce counts as not in force, Asking included.
    return hotkeys_.status() == HotkeyStatus::InForce
               ? tr("Anzeige: %1, systemweite Tasten in Kraft").arg(platform)
               : tr("Anzeige: %1, systemweite Tasten nicht in Kraft").arg(platform);
}

}  // namespace temparix

#pragma once

#include <QString>
#include <functional>
#include <string>

class QWidget;

namespace temparix {

class ClockSession;

// The product's discussion forum, opened by "Internet-Forum".
inline constexpr const char* kForumAddress = "https://temparix.example.org/forum/";

// What the "?" menu does beyond the about box: the manual of the active
// language, the forum, and the answers of "Neue Version suchen".
class HelpActions {
  public:
    using ShowInfo = std::function<void(const QString&)>;
    HelpActions(QWidget& owner, ClockSession& session, QString programDir, ShowInfo info);

    // The manual at the section on handling the clock, the one the notice
    // points to; the contents stand just above it.
    void ShowHelp();
    // The manual at a section ("bedienung"), or at its top for an empty one.
    void ShowHelpAt(const QString& section);
    void OpenForum();
    void UpToDate();
    void UpdateFailed(const std::string& reason);
    void OfferNewerVersion(const std::string& version);

  private:
    QWidget& owner_;
    ClockSession& session_;
    QString programDir_;
    ShowInfo info_;
};

}  // namespace temparix

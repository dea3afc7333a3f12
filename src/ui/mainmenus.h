#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QAction;
class QActionGroup;
class QMainWindow;
class QMenu;

namespace temparix {

// The main window's menu bar and the digits' own menu. What an entry does is
// the owner's, through the callbacks; the menus keep only their ticks.
class MainMenus final : public QObject {
    Q_OBJECT
  public:
    struct Actions {
        std::function<void()> quit;
        std::function<void()> copy;
        std::function<void()> settings;
        std::function<void(const QString& language)> language;
        std::function<void(int skin)> skin;
        std::function<void()> transparency;
        std::function<void()> help;
        std::function<void()> forum;
        std::function<void()> update;
        std::function<void()> about;
    };

    MainMenus(QMainWindow& window, Actions actions);

    void Retranslate();
    // The ticks: the language, the skin in use, the digits' transparency.
    void ShowLanguage(bool german);
    void ShowSkin(int skin);
    void ShowTransparent(bool on);
    void SetTransparencyCaption(const QString& caption);
    void SetUpdateEnabled(bool on);
    QMenu* digits() const { return digitsMenu_; }

  private:
    Actions actions_;
    QMenu* fileMenu_ = nullptr;
    QMenu* editMenu_ = nullptr;
    QMenu* toolsMenu_ = nullptr;
    QMenu* languageMenu_ = nullptr;
    QMenu* skinMenu_ = nullptr;
    QMenu* helpMenu_ = nullptr;
    QMenu* digitsMenu_ = nullptr;
    QAction* quitAction_ = nullptr;
    QAction* copyAction_ = nullptr;
    QAction* settingsAction_ = nullptr;
    QAction* germanAction_ = nullptr;
    QAction* englishAction_ = nullptr;
    QAction* transparencyAction_ = nullptr;
    QAction* helpAction_ = nullptr;
    QAction* forumAction_ = nullptr;
    QAction* updateAction_ = nullptr;
    QAction* infoAction_ = nullptr;
    QAction* digitsSettingsAction_ = nullptr;
    QAction* digitsCopyAction_ = nullptr;
    QAction* digitsTransparentAction_ = nullptr;
    QActionGroup* skinGroup_ = nullptr;
};

}  // namespace temparix

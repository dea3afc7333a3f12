/*
 * Builds the menu bar and the digits' popup menu, and passes each choice to a callback of the
 * owner. The constructor makes the entries without captions, apart from the language and skin
 * names, so the owner has to call Retranslate and SetTransparencyCaption to fill in the rest. The
 * Show methods only move ticks to match the owner's state. setChecked does not emit triggered, so
 * they can be called from within a callback without starting it again.
 */
#include "ui/mainmenus.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include "ui/skins.h"

namespace temparix {

MainMenus::MainMenus(QMainWindow& window, Actions actions)
    : QObject(&window), actions_(std::move(actions)) {
    QMenuBar* bar = window.menuBar();
    // The slot keeps a reference to the function, not a copy. It must therefore be given a member
    // of actions_, which lives as long as this object, and not a temporary or the moved-from
    // parameter. The function is called unchecked, so each callback has to be set.
    auto call = [](const std::function<void()>& f) { return [&f] { f(); }; };
    fileMenu_ = bar->addMenu(QString());
    quitAction_ = fileMenu_->addAction(QString(), this, call(actions_.quit));
    quitAction_->setObjectName(QStringLiteral("Beenden1"));
    quitAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

    editMenu_ = bar->addMenu(QString());
    copyAction_ = editMenu_->addAction(QString(), this, call(actions_.copy));
    copyAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));

    toolsMenu_ = bar->addMenu(QString());
    settingsAction_ = toolsMenu_->addAction(QString(), this, call(actions_.settings));
    languageMenu_ = toolsMenu_->addMenu(QString());
    // An action group is exclusive by default, so ticking one language clears the other.
    auto* languages = new QActionGroup(this);
    germanAction_ = languageMenu_->addAction(QStringLiteral("Deutsch"));
    englishAction_ = languageMenu_->addAction(QStringLiteral("English"));
    for (QAction* a : {germanAction_, englishAction_}) {
        a->setCheckable(true);
        languages->addAction(a);
    }
    connect(germanAction_, &QAction::triggered, this,
            [this] { actions_.language(QStringLiteral("deutsch")); });
    connect(englishAction_, &QAction::triggered, this,
            [this] { actions_.language(QStringLiteral("english")); });
    skinMenu_ = toolsMenu_->addMenu(QString());
    skinGroup_ = new QActionGroup(this);
    for (int skin = 1; skin <= kSkinCount; ++skin) {
        QAction* a = skinMenu_->addAction(SkinName(skin));
        a->setCheckable(true);
        // The skin's number travels with the entry, so that ShowSkin can find it without relying
        // on the order.
        a->setData(skin);
        skinGroup_->addAction(a);
        connect(a, &QAction::triggered, this, [this, skin] { actions_.skin(skin); });
    }
    transparencyAction_ = toolsMenu_->addAction(QString(), this, call(actions_.transparency));
    transparencyAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));

    helpMenu_ = bar->addMenu(QString());
    helpAction_ = helpMenu_->addAction(QString(), this, call(actions_.help));
    helpAction_->setShortcut(QKeySequence(Qt::Key_F1));
    forumAction_ = helpMenu_->addAction(QString(), this, call(actions_.forum));
    forumAction_->setShortcut(QKeySequence(Qt::Key_F5));
    updateAction_ = helpMenu_->addAction(QString(), this, call(actions_.update));
    infoAction_ = helpMenu_->addAction(QString(), this, call(actions_.about));

    digitsMenu_ = new QMenu(&window);
    digitsMenu_->setObjectName(QStringLiteral("PopupMenu1"));
    digitsSettingsAction_ = digitsMenu_->addAction(QString(), this, call(actions_.settings));
    digitsCopyAction_ = digitsMenu_->addAction(QString(), this, call(actions_.copy));
    // Shown beside the entry as a hint. Two entries answering Ctrl+C across the window would be
    // ambiguous to Qt, and neither would be triggered.
    digitsCopyAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    digitsCopyAction_->setShortcutContext(Qt::WidgetShortcut);  // the menu bar's Ctrl+C serves
    digitsTransparentAction_ = digitsMenu_->addAction(QString(), this, call(actions_.transparency));
    // Qt flips this tick itself on a click, while the entry in the tools menu has none;
    // ShowTransparent sets it to the real state after either.
    digitsTransparentAction_->setCheckable(true);
}

// Needed once after construction and again after each change of language. The caption of the
// digits' transparency entry is left out, because it also depends on whether transparency is on.
void MainMenus::Retranslate() {
    fileMenu_->setTitle(tr("&Datei"));
    quitAction_->setText(tr("&Beenden"));
    editMenu_->setTitle(tr("&Bearbeiten"));
    copyAction_->setText(tr("&Kopieren"));
    toolsMenu_->setTitle(tr("&Extras"));
    settingsAction_->setText(tr("&Einstellungen"));
    languageMenu_->setTitle(tr("Sprache"));
    skinMenu_->setTitle(tr("Oberfläche"));
    transparencyAction_->setText(tr("Transparenz ein/aus"));
    helpMenu_->setTitle(tr("&?"));
    helpAction_->setText(tr("Hilfe"));
    forumAction_->setText(tr("Internet-Forum"));
    updateAction_->setText(tr("Neue Version suchen"));
    infoAction_->setText(tr("&Info"));
    digitsSettingsAction_->setText(tr("Einstellungen"));
    digitsCopyAction_->setText(tr("Kopieren"));
}

void MainMenus::ShowLanguage(bool german) {
    germanAction_->setChecked(german);
    englishAction_->setChecked(!german);
}

void MainMenus::ShowSkin(int skin) {
    // Compares each entry's stored number with the skin, so a number without an entry clears all
    // the ticks.
    for (QAction* a : skinGroup_->actions()) a->setChecked(a->data().toInt() == skin);
}

void MainMenus::ShowTransparent(bool on) {
    digitsTransparentAction_->setChecked(on);
}

void MainMenus::SetTransparencyCaption(const QString& caption) {
    digitsTransparentAction_->setText(caption);
}

void MainMenus::SetUpdateEnabled(bool on) {
    updateAction_->setEnabled(on);
}

}  // namespace temparix

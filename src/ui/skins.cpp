/*
 * Builds the style sheet of a numbered skin by filling one shared template with that skin's
 * colours and corner radius. A number is clamped first and then picks the name or the palette.
 * ApplySkin hands the finished sheet to qApp, so the QApplication must exist by then, and
 * remembers the number in a function-local static that CurrentSkin reads back.
 */
#include "ui/skins.h"

#include <QApplication>

namespace temparix {

namespace {

// Keeps the index into the names and the choice of palette in range: 0 and -3 become 1, 9 becomes
// 5.
int Clamp(int skin) {
    return skin < 1 ? 1 : skin > kSkinCount ? kSkinCount : skin;
}

// Zero is no skin, as Clamp cannot yield it, so the first ApplySkin finds a difference and sets
// the sheet whatever skin is asked for. CurrentSkin gives 0 until then.
int& Current() {
    static int skin = 0;
    return skin;
}

// What every skin shares; the palettes below fill in the colours.
QString Sheet(const char* window, const char* text, const char* button, const char* buttonEnd,
              const char* buttonText, const char* border, const char* hover, const char* menu,
              const char* menuText, const char* highlight, int radius) {
    // The ten strings fill %1 to %10 in one call, and radius then takes %11, the one marker left.
    // A marker has at most two digits, so %11px reads as marker 11 followed by the unit. A new
    // colour needs its own number here and its place in the argument list.
    return QStringLiteral(
               "QMainWindow, QDialog, QWidget#Form4 { background: %1; color: %2; }"
               "QPlainTextEdit, QLineEdit, QAbstractItemView { background: %8; color: %9;"
               " border: 1px solid %6; }"
               "QWidget { color: %2; }"
               "QWidget:disabled { color: gray; }"
               "QAbstractSpinBox { background: %8; color: %9; border: 1px solid %6; }"
               "QAbstractSpinBox:disabled, QComboBox:disabled, QLineEdit:disabled {"
               " background: %1; color: gray; border-color: gray; }"
               "QMenuBar { background: %8; color: %9; border-bottom: 1px solid %6; }"
               "QMenuBar::item { padding: 3px 9px; background: transparent; }"
               "QMenuBar::item:selected { background: %10; color: white; border-radius: 3px; }"
               "QMenu { background: %8; color: %9; border: 1px solid %6; padding: 3px; }"
               "QMenu::item { padding: 4px 24px 4px 22px; }"
               "QMenu::item:selected { background: %10; color: white; }"
               "QMenu::item:disabled { color: gray; }"
               "QPushButton { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %3, "
               "stop:1 %4); color: %5; border: 1px solid %6; border-radius: %11px; padding: 2px "
               "2px; }"
               "QPushButton:hover { border-color: %7; }"
               "QPushButton:pressed { background: %4; }"
               "QPushButton:disabled { color: gray; border-color: lightgray; }"
               "QPushButton:focus { border: 2px solid %7; }"
               "QRadioButton, QCheckBox { color: %2; spacing: 4px; }"
               "QComboBox { background: %8; color: %9; border: 1px solid %6; border-radius: %11px;"
               " padding: 2px 6px; }"
               "QToolButton { background: transparent; border: 1px solid transparent;"
               " border-radius: %11px; }"
               "QToolButton:hover { border-color: %7; }"
               "QToolTip { background: %8; color: %9; border: 1px solid %6; }")
        .arg(window, text, button, buttonEnd, buttonText, border, hover, menu, menuText, highlight)
        .arg(radius);
}

}  // namespace

// Skins count from 1 and the array from 0: skin 3 is names[2], "DeepBlue". The order must match
// the cases of SkinStyleSheet, and kSkinCount must not exceed the number of names.
QString SkinName(int skin) {
    static const char* const names[] = {"MacOS", "WinXP", "DeepBlue", "Protein", "BlueGlass"};
    return QString::fromLatin1(names[Clamp(skin) - 1]);
}

QString SkinStyleSheet(int skin) {
    switch (Clamp(skin)) {
        case 1:  // brushed light grey, pill-shaped aqua buttons
            return Sheet("#e8e8e8", "#1e1e1e", "#f7fbff", "#a9cdf2", "#10243a", "#8a9bb0",
                         "#3c8ee8", "#f2f2f2", "#1e1e1e", "#3478f6", 11);
        case 2:  // beige window, blue-green task colours
            return Sheet("#ece9d8", "#000000", "#ffffff", "#d6d0bf", "#000000", "#003c74",
                         "#f8b332", "#ffffff", "#000000", "#316ac5", 3);
        case 3:  // night blue
            return Sheet("#0f1c33", "#d6e4ff", "#28426e", "#162a4a", "#e8f0ff", "#3d5f99",
                         "#6fa8ff", "#13233f", "#d6e4ff", "#2f6fd6", 4);
        case 4:  // warm violet with teal accents
            return Sheet("#3a2c4a", "#f1e9ff", "#6d4f8f", "#4b365f", "#fff8ff", "#8c6bb1",
                         "#39c6b4", "#33263f", "#f1e9ff", "#1fa596", 8);
        // Only skin 5 gets here, since Clamp lets nothing else past the four cases. A sixth skin
        // without a case of its own would get this palette too.
        default:  // pale glass blue
            return Sheet("#dfeefa", "#0b2a45", "#ffffff", "#b7d8f3", "#0b2a45", "#7fb0d8",
                         "#2f8fdc", "#f2f8fd", "#0b2a45", "#4aa3e6", 6);
    }
}

void ApplySkin(int skin) {
    skin = Clamp(skin);
    // Setting the application's sheet restyles its widgets, so a repeated choice stops here. The
    // comparison uses the clamped number: with 5 in use, asking for 9 changes nothing.
    if (Current() == skin) return;
    Current() = skin;
    qApp->setStyleSheet(SkinStyleSheet(skin));
}

int CurrentSkin() {
    return Current();
}

}  // namespace temparix

/*
 * Builds the page for colours, font, skin and desktop cover, and moves these between controls and
 * settings. Plain colours and boxes go through the inherited rows, while font, skin and cover have
 * rules of their own in Load, Opening and Apply. The cover's state is split: the box says whether
 * it is on, coverMode_ remembers 1 for colour or 2 for picture, and pickedPicture_ holds a new
 * file until Apply. The skin is set in Opening, after Load, and is kept in skinChoice_ instead of
 * being written by Apply.
 */
#include "ui/settings/surfacepage.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QLabel>
#include <QPushButton>

#include "session/settingshost.h"
#include "ui/clockface.h"
#include "ui/dialogs.h"
#include "ui/settings/colourswatch.h"
#include "ui/settings/pagekit.h"
#include "ui/settings/settingsdialog.h"

namespace temparix {

SurfacePage::SurfacePage(SettingsDialog& d) : SettingsPage("TabSheet1", d) {
    QWidget* page = this;
    QVBoxLayout* col = Column();
    Swatch(page, col, "Panel2", "suiButton19", QT_TRANSLATE_NOOP("Settings", "Schriftfarbe:"),
           QT_TRANSLATE_NOOP("Settings", "Schriftfarbe wählen"), &Settings::digitColour);
    Swatch(page, col, "Panel3", "suiButton20", QT_TRANSLATE_NOOP("Settings", "Hintergrundfarbe:"),
           QT_TRANSLATE_NOOP("Settings", "Hintergrundfarbe wählen"), &Settings::faceBackground);
    Swatch(page, col, "Panel4", "suiButton21", QT_TRANSLATE_NOOP("Settings", "Blinkfarbe:"),
           QT_TRANSLATE_NOOP("Settings", "Blinkfarbe wählen"), &Settings::blinkColour);
    Box(page, col, "suiCheckBox4",
        QT_TRANSLATE_NOOP("Settings", "Temparix immer das oberstes Fenster"), &Settings::stayOnTop);
    // Where the desktop alone decides what stays on top, the box says so beside it.
    stayOnTopNote_ = new QLabel(page);
    stayOnTopNote_->setObjectName(QStringLiteral("stayOnTopNote"));
    stayOnTopNote_->setWordWrap(true);
    stayOnTopNote_->hide();
    col->addWidget(stayOnTopNote_);

    QHBoxLayout* fontRow = Row(col);
    Text(page, fontRow, QT_TRANSLATE_NOOP("Settings", "Font:    ("));
    font_ = new QFontComboBox(page);
    font_->setObjectName(QStringLiteral("suiFontComboBox1"));
    font_->setFontFilters(QFontComboBox::ScalableFonts);
    font_->setMaximumWidth(220);
    fontRow->addWidget(font_);
    // Watched but not bound: the setting is a string, for which no row kind reads a font list, so
    // Load and Apply handle it.
    Watch(font_);
    Box(page, fontRow, "suiCheckBox7", QT_TRANSLATE_NOOP("Settings", "bold)"),
        &Settings::digitFontBold);
    fontRow->addStretch();

    QHBoxLayout* skinRow = Row(col);
    Text(page, skinRow, QT_TRANSLATE_NOOP("Settings", "Skin:"));
    skin_ = List(page, skinRow, "suiComboBox1",
                 {"BlueGlass", "DeepBlue", "MacOS", "Protein", "WinXP"}, nullptr);
    skinRow->addStretch();
    QObject::connect(skin_, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Turns a list position into a skin number: entry 0, "BlueGlass", is skin 5. It is the
        // inverse of kEntryOfSkin in Opening, and both must change along with the order of the
        // entries.
        static constexpr int kNumbers[] = {5, 3, 1, 4, 2};
        if (dialog_.armed() && index >= 0) skinChoice_ = kNumbers[index];
    });

    QHBoxLayout* coverRow = Row(col);
    cover_ =
        Box(page, coverRow, "suiCheckBox16",
            QT_TRANSLATE_NOOP("Settings", "Desktop verstecken mit dieser Farbe/Bild:"), nullptr);
    // clicked fires only for the user, not for the setChecked in Load, so loading cannot alter the
    // mode. Ticking with no mode yet falls back to colour; an earlier picture mode is kept.
    QObject::connect(cover_, &QCheckBox::clicked, this, [this](bool on) {
        if (on && coverMode_ == 0) coverMode_ = 1;
    });
    coverColour_ = new ColourSwatch(page);
    coverColour_->setObjectName(QStringLiteral("Panel1"));
    coverRow->addWidget(coverColour_);
    thumbnail_ = new QLabel(page);
    thumbnail_->setObjectName(QStringLiteral("Image3"));
    thumbnail_->setFixedSize(48, 36);
    thumbnail_->setScaledContents(true);
    thumbnail_->hide();
    coverRow->addWidget(thumbnail_);
    QPushButton* colourButton =
        Dots(page, coverRow, "suiButton12", QT_TRANSLATE_NOOP("Settings", "Desktopfarbe wählen"));
    QPushButton* pictureButton =
        Dots(page, coverRow, "suiButton14", QT_TRANSLATE_NOOP("Settings", "Desktopbild wählen"));
    pictureButton->setText(QStringLiteral("▣"));
    coverRow->addStretch();
    // The row is made by hand because Swatch would connect its own button, without the change of
    // coverMode_ that a colour pick needs here.
    Binding cover{Binding::Colour};
    cover.control = coverColour_;
    cover.dword = &Settings::coverColour;
    AddRow(cover);
    // The colour chooser starts from the stored colour, not from the swatch.
    QObject::connect(colourButton, &QPushButton::clicked, this, [this] {
        dialog_.PickColour(coverColour_, FromColorRef(host().settings().coverColour),
                           [this] { coverMode_ = 1; });
    });
    QObject::connect(pictureButton, &QPushButton::clicked, this, [this] {
        Dialogs::PickRequest request{Dialogs::PickRequest::File,
                                     QString(),
                                     {QStringLiteral("Bilder (*.gif *.png *.jpg *.jpeg *.bmp "
                                                     "*.tif *.tiff *.ico *.svg *.webp)"),
                                      QStringLiteral("* (*)")},
                                     0,
                                     QString::fromStdString(host().settings().coverPicture)};
        QString file;
        // A cancelled choice leaves both the mode and any earlier pick as they were.
        if (!Dialogs::PickFile(&dialog_, request, file)) return;
        pickedPicture_ = file;
        coverMode_ = 2;
        // No watched control changes when a picture is picked, so the dialog has to be told
        // directly.
        dialog_.Changed();
    });

    col->addStretch();
    auto* note = new QLabel(page);
    note->setObjectName(QStringLiteral("Memo1"));
    note->setWordWrap(true);
    Say(note,
        QT_TRANSLATE_NOOP("Settings",
                          "Hinweis: Die Größe der Zahlen der Uhr verändern Sie, indem Sie das "
                          "Fenster der Uhr am Rand klicken und es dann auf die gewünschte "
                          "Größe ziehen."));
    col->addWidget(note);
}

void SurfacePage::Load(const Settings& s) {
    LoadRows(s);
    // A stored name the system lacks stays shown, and stored, until another is picked.
    const QString font = QString::fromStdString(s.digitFont);
    // MatchFixedString ignores case, so a stored "arial" selects the entry "Arial", and Apply then
    // stores the entry's spelling.
    const int fontIndex = font_->findText(font, Qt::MatchFixedString);
    if (fontIndex >= 0)
        font_->setCurrentIndex(fontIndex);
    else
        font_->setEditText(font);
    cover_->setChecked(s.desktopCover != 0);
    coverMode_ = s.desktopCover;
    // Drops a picture picked earlier but never applied; otherwise the next Apply would store it
    // over the loaded one.
    pickedPicture_.clear();
    ShowCoverChoice(s.desktopCover, QString::fromStdString(s.coverPicture));
}

void SurfacePage::Opening(const Settings& s) {
    static constexpr int kEntryOfSkin[6] = {-1, 2, 4, 1, 3, 0};
    // Skins 1 to 5 have an entry, so slot 0 of the table only fills the gap. Skin 4 gives entry 3,
    // "Protein"; a number outside the range selects nothing.
    skin_->setCurrentIndex(s.skin >= 1 && s.skin <= 5 ? kEntryOfSkin[s.skin] : -1);
    // Set after the list, so that the stored number stands whatever the index handler did, even
    // one without an entry.
    skinChoice_ = s.skin;
    const QString note = host().StayOnTopUnavailable();
    stayOnTopNote_->setText(note);
    stayOnTopNote_->setVisible(!note.isEmpty());
}

void SurfacePage::Apply(Settings& s) {
    ApplyRows(s);
    s.digitFont = fontName().toStdString();
    // Unticking stores 0 but leaves coverMode_ alone: with mode 2, ticking the box again before
    // the next Load brings the picture back.
    s.desktopCover = cover_->isChecked() ? coverMode_ : 0;
    // An empty path means nothing was picked since the last Load, and the stored picture stays.
    if (!pickedPicture_.isEmpty()) s.coverPicture = pickedPicture_.toStdString();
}

// Reads the text and not the selected entry, so a name that Load could only put in the edit field
// is returned too.
QString SurfacePage::fontName() const {
    return font_->currentText();
}

bool SurfacePage::coverTicked() const {
    return cover_->isChecked();
}

// Swaps thumbnail and swatch, so one of them shows at a time. It follows the mode passed in and
// leaves coverMode_ alone; picture is used only in mode 2.
void SurfacePage::ShowCoverChoice(int mode, const QString& picture) {
    if (mode == 2) {
        thumbnail_->setPixmap(QPixmap(picture));
        thumbnail_->show();
        coverColour_->hide();
    } else {
        thumbnail_->hide();
        coverColour_->show();
    }
}

}  // namespace temparix

/*
 * Builds the settings page for the clock's look: colours, font, skin and the cover that hides the
 * desktop. Plain choices are tied straight to Settings members, while the skin and the kind of
 * cover wait in the dialog's skinChoice_ and coverMode_. coverMode_ is 1 for a colour and 2 for a
 * picture, and the last successful pick decides between them.
 */
#include <QFontComboBox>

#include "session/settingshost.h"
#include "ui/clockface.h"
#include "ui/dialogs.h"
#include "ui/settings/pagekit.h"

namespace temparix {

QWidget* SettingsPages::Surface(SettingsDialog& d) {
    QWidget* page = NewPage(d, "TabSheet1");
    QVBoxLayout* col = Column(page);
    auto& c = d.c;
    c.digits = Swatch(d, page, col, "Panel2", "suiButton19",
                      QT_TRANSLATE_NOOP("Settings", "Schriftfarbe:"),
                      QT_TRANSLATE_NOOP("Settings", "Schriftfarbe wählen"), &Settings::digitColour);
    c.background = Swatch(
        d, page, col, "Panel3", "suiButton20", QT_TRANSLATE_NOOP("Settings", "Hintergrundfarbe:"),
        QT_TRANSLATE_NOOP("Settings", "Hintergrundfarbe wählen"), &Settings::faceBackground);
    c.blink =
        Swatch(d, page, col, "Panel4", "suiButton21", QT_TRANSLATE_NOOP("Settings", "Blinkfarbe:"),
               QT_TRANSLATE_NOOP("Settings", "Blinkfarbe wählen"), &Settings::blinkColour);
    Box(d, page, col, "suiCheckBox4",
        QT_TRANSLATE_NOOP("Settings", "Temparix immer das oberstes Fenster"), &Settings::stayOnTop);

    QHBoxLayout* fontRow = Row(col);
    Text(page, fontRow, QT_TRANSLATE_NOOP("Settings", "Font:    ("));
    c.font = new QFontComboBox(page);
    c.font->setObjectName(QStringLiteral("suiFontComboBox1"));
    // The digits grow with the clock window, as the note at the foot of the page says, so the list
    // offers only fonts that can be drawn at any size.
    c.font->setFontFilters(QFontComboBox::ScalableFonts);
    c.font->setMaximumWidth(220);
    fontRow->addWidget(c.font);
    Watch(d, c.font);
    Box(d, page, fontRow, "suiCheckBox7", QT_TRANSLATE_NOOP("Settings", "bold)"),
        &Settings::digitFontBold);
    fontRow->addStretch();

    QHBoxLayout* skinRow = Row(col);
    Text(page, skinRow, QT_TRANSLATE_NOOP("Settings", "Skin:"));
    // No Settings member is passed, because the position in this list is not the skin's number;
    // the handler below translates it.
    c.skin = List(d, page, skinRow, "suiComboBox1",
                  {"BlueGlass", "DeepBlue", "MacOS", "Protein", "WinXP"}, nullptr);
    skinRow->addStretch();
    QObject::connect(c.skin, &QComboBox::currentIndexChanged, &d, [&d](int index) {
        // Maps list position to skin number: picking "MacOS" gives index 2 and so skin 1,
        // "BlueGlass" gives index 0 and so skin 5. A new entry needs its number at the same
        // position here.
        static constexpr int kNumbers[] = {5, 3, 1, 4, 2};
        // The index is -1 when nothing is selected, which would read before the start of the
        // table.
        if (d.armed_ && index >= 0) d.skinChoice_ = kNumbers[index];
    });

    QHBoxLayout* coverRow = Row(col);
    c.cover =
        Box(d, page, coverRow, "suiCheckBox16",
            QT_TRANSLATE_NOOP("Settings", "Desktop verstecken mit dieser Farbe/Bild:"), nullptr);
    QObject::connect(c.cover, &QCheckBox::clicked, &d, [&d](bool on) {
        // Ticking the box without an earlier choice means a colour cover. A mode already set, such
        // as 2 for a picture, is kept, and unticking leaves the mode alone.
        if (on && d.coverMode_ == 0) d.coverMode_ = 1;
    });
    c.coverColour = new ColourSwatch(page);
    c.coverColour->setObjectName(QStringLiteral("Panel1"));
    coverRow->addWidget(c.coverColour);
    c.thumbnail = new QLabel(page);
    c.thumbnail->setObjectName(QStringLiteral("Image3"));
    c.thumbnail->setFixedSize(48, 36);
    // The picture is stretched to the full 48 x 36 pixels, whatever its own proportions.
    c.thumbnail->setScaledContents(true);
    c.thumbnail->hide();
    coverRow->addWidget(c.thumbnail);
    QPushButton* colourButton =
        Dots(page, coverRow, "suiButton12", QT_TRANSLATE_NOOP("Settings", "Desktopfarbe wählen"));
    c.coverPicture =
        Dots(page, coverRow, "suiButton14", QT_TRANSLATE_NOOP("Settings", "Desktopbild wählen"));
    c.coverPicture->setText(QStringLiteral("▣"));
    coverRow->addStretch();
    // This swatch is created here without Swatch, so its row is added by hand to tie it to
    // coverColour.
    Binding cover{Binding::Colour};
    cover.control = c.coverColour;
    cover.dword = &Settings::coverColour;
    d.bindings_.push_back(cover);
    // The colour chooser starts from the stored colour, not from the swatch.
    QObject::connect(colourButton, &QPushButton::clicked, &d, [&d] {
        // The mode is set in the callback, not before the call, so that a cancelled chooser leaves
        // a picture cover in place.
        d.PickColour(d.c.coverColour, FromColorRef(d.host_.settings().coverColour),
                     [&d] { d.coverMode_ = 1; });
    });
    QObject::connect(c.coverPicture, &QPushButton::clicked, &d, [&d] {
        Dialogs::PickRequest request{Dialogs::PickRequest::File,
                                     QString(),
                                     {QStringLiteral("Bilder (*.gif *.png *.jpg *.jpeg *.bmp "
                                                     "*.tif *.tiff *.ico *.svg *.webp)"),
                                      QStringLiteral("* (*)")},
                                     0,
                                     QString::fromStdString(d.host_.settings().coverPicture)};
        QString file;
        // Cancelling returns before anything is touched: the earlier picture, the mode and the
        // Apply button stay as they were.
        if (!Dialogs::PickFile(&d, request, file)) return;
        d.pickedPicture_ = file;
        d.coverMode_ = 2;
        // The picked path lives in the dialog and not in a control, so the change has to be
        // reported explicitly.
        d.Changed();
    });

    col->addStretch();
    auto* note = new QLabel(page);
    note->setObjectName(QStringLiteral("Memo1"));
    note->setWordWrap(true);
    Say(note,
        QT_TRANSLATE_NOOP(
            "Settings",
            "Hinweis: Die Größe der Zahlen der Uhr verändern Sie, indem Sie das Fenster der Uhr am "
            "Rand klicken und es dann auf die gewünschte Größe ziehen."));
    col->addWidget(note);
    return page;
}

}  // namespace temparix

/*
 * Runs the settings dialog: a tree chooses a page from a stack, and the pages carry values between
 * their controls and the settings record the host hands out. Open fills the pages, runs the dialog
 * modally and ends in Closing; Apply has the pages write to the record and then asks the host for
 * the effects. armed_ tells the user's changes from those made while filling, so that only the
 * former enable the Apply button. The font preview writes into the live record while the dialog is
 * open, and rememberedFont_ holds the font to go back to.
 */
#include "ui/settings/settingsdialog.h"

#include <QEvent>
#include <QFont>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTimer>
#include <QTreeWidget>

#include "outputs/autostart.h"
#include "session/settingshost.h"
#include "ui/dialogs.h"
#include "ui/presetdialog.h"
#include "ui/settings/actionspage.h"
#include "ui/settings/adapterpage.h"
#include "ui/settings/autostartpage.h"
#include "ui/settings/colourswatch.h"
#include "ui/settings/hotkeyspage.h"
#include "ui/settings/livepage.h"
#include "ui/settings/noisepage.h"
#include "ui/settings/otherspage.h"
#include "ui/settings/pagekit.h"
#include "ui/settings/precisionpage.h"
#include "ui/settings/profilespage.h"
#include "ui/settings/serialpage.h"
#include "ui/settings/stationpage.h"
#include "ui/settings/surfacepage.h"

namespace temparix {
namespace {

// The tree's nodes: the root shows the first page.
struct Node {
    const char* text;
    int page;
};
constexpr Node kRoot{QT_TRANSLATE_NOOP("Settings", "Einstellungen"), 1};
// Retranslate finds these by position, and the constructor hangs the live node below child kOthers
// - 1, so the order here is also the order of the tree. The page numbers count from 1, as in the
// Page enum.
constexpr Node kNodes[10] = {
    {QT_TRANSLATE_NOOP("Settings", "Oberfläche"), 1},
    {QT_TRANSLATE_NOOP("Settings", "Anzeige"), 2},
    {QT_TRANSLATE_NOOP("Settings", "Aktionen"), 3},
    {QT_TRANSLATE_NOOP("Settings", "Hotkeys"), 4},
    {QT_TRANSLATE_NOOP("Settings", "Autostart"), 5},
    {QT_TRANSLATE_NOOP("Settings", "Serielles Interface"), 6},
    {QT_TRANSLATE_NOOP("Settings", "PlugIn DLL"), 7},
    {QT_TRANSLATE_NOOP("Settings", "Geräusch-Steuerung"), 8},
    {QT_TRANSLATE_NOOP("Settings", "Profile"), 9},
    {QT_TRANSLATE_NOOP("Settings", "Sonstiges"), 10},
};
// Below "Sonstiges", folded: the ten pages keep their places in the tree.
constexpr Node kLiveNode{QT_TRANSLATE_NOOP("Settings", "Live-Ansicht"), 11};
// Below "Live-Ansicht": this program as a station of another clock.
constexpr Node kStationNode{QT_TRANSLATE_NOOP("Settings", "Station"), 12};

}  // namespace

// The host must be ready for use by now: FillControls, called near the end, reads its settings and
// has it render the time and fit the clock's font.
SettingsDialog::SettingsDialog(SettingsHost& host, PresetDialog& preset, HotkeyDialog& hotkeys,
                               std::unique_ptr<Autostart> autostart, std::vector<std::string> ports,
                               QWidget* owner)
    : QDialog(owner), host_(host), preset_(preset), hotkeyDialog_(hotkeys) {
    setObjectName(QStringLiteral("Form3"));
    setModal(true);
    setFixedSize(671, 549);

    auto* selection = new QGroupBox(this);
    selection->setObjectName(QStringLiteral("suiGroupBox1"));
    Say(selection, QT_TRANSLATE_NOOP("Settings", "Auswahl..."));
    selection->setGeometry(8, 8, 173, 460);
    tree_ = new QTreeWidget(selection);
    tree_->setObjectName(QStringLiteral("TreeView1"));
    tree_->header()->hide();
    tree_->setGeometry(6, 20, 161, 434);
    // The longest page name ("Geräusch-Steuerung") fits beside its branch.
    tree_->setIndentation(12);
    // The tree items get only their page number here; their texts come from Retranslate, at the
    // end.
    auto* root = new QTreeWidgetItem(tree_);
    root->setData(0, Qt::UserRole, kRoot.page);
    for (const Node& n : kNodes) (new QTreeWidgetItem(root))->setData(0, Qt::UserRole, n.page);
    auto* live = new QTreeWidgetItem(root->child(kOthers - 1));
    live->setData(0, Qt::UserRole, kLiveNode.page);
    (new QTreeWidgetItem(live))->setData(0, Qt::UserRole, kStationNode.page);

    // Creation: the pages on one area, controls filled, the first page shown.
    stack_ = new QStackedWidget(this);
    stack_->setGeometry(196, 8, 456, 460);
    // The pages are built while apply_ is still null. armed_ is false until FillControls has run,
    // so a change reported from a page's constructor does not reach the button.
    surface_ = new SurfacePage(*this);
    autostart_ = new AutostartPage(*this, std::move(autostart));
    noise_ = new NoisePage(*this, host_);
    others_ = new OthersPage(*this, host_);
    adapter_ = new AdapterPage(*this);
    // The place in this list is the page number less one, and ShowPage relies on it. It is also
    // the order in which the pages load, open, apply and change language.
    pages_ = {surface_,
              new PrecisionPage(*this),
              new ActionsPage(*this),
              new HotkeysPage(*this),
              autostart_,
              new SerialPage(*this, ports),
              adapter_,
              noise_,
              new ProfilesPage(*this, host_),
              others_,
              new LivePage(*this),
              new StationPage(*this)};
    // The pages are made without a parent; the stack takes ownership of them here.
    for (SettingsPage* page : pages_) stack_->addWidget(page);

    cancel_ = new QPushButton(this);
    cancel_->setObjectName(QStringLiteral("suiButton1"));
    Say(cancel_, QT_TRANSLATE_NOOP("Settings", "Abbrechen"));
    apply_ = new QPushButton(this);
    apply_->setObjectName(QStringLiteral("suiButton2"));
    Say(apply_, QT_TRANSLATE_NOOP("Settings", "Übernehmen"));
    close_ = new QPushButton(this);
    close_->setObjectName(QStringLiteral("suiButton3"));
    Say(close_, QT_TRANSLATE_NOOP("Settings", "Schließen"));
    // The row lines up with the page area: it starts at 196 and ends at 542 + 110 = 652, which is
    // 196 + 456. The gaps between the buttons are 63 each.
    cancel_->setGeometry(196, 496, 110, 30);
    apply_->setGeometry(369, 496, 110, 30);
    close_->setGeometry(542, 496, 110, 30);
    close_->setDefault(true);
    connect(cancel_, &QPushButton::clicked, this, &SettingsDialog::reject);
    connect(apply_, &QPushButton::clicked, this, &SettingsDialog::Apply);
    connect(close_, &QPushButton::clicked, this, [this] {
        // Closing with the button keeps pending changes; an enabled Apply button is the sign that
        // there are some. Cancel goes through reject and applies nothing.
        if (apply_->isEnabled()) Apply();
        accept();
    });

    connect(tree_, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* now, QTreeWidgetItem* before) {
                // The bold font marks the page shown, so it is taken from the item left before the
                // new one gets it. There is no item before at the first selection.
                if (before) {
                    QFont f = before->font(0);
                    f.setBold(false);
                    before->setFont(0, f);
                }
                if (!now) return;
                QFont f = now->font(0);
                f.setBold(true);
                now->setFont(0, f);
                ShowPage(now->data(0, Qt::UserRole).toInt());
            });
    // The font preview, every tenth of a second while the dialog is open.
    fontPreviewTimer_ = new QTimer(this);
    fontPreviewTimer_->setInterval(100);
    connect(fontPreviewTimer_, &QTimer::timeout, this, [this] { FontPreviewTick(); });

    FillControls();
    // Opens the root alone, so the nodes below "Sonstiges" stay folded.
    tree_->expandItem(root);
    ShowPage(1);
    // Runs the handler above, which makes the first node bold; the handler must therefore be
    // connected by now.
    tree_->setCurrentItem(root->child(0));
    Retranslate();
}

SettingsDialog::~SettingsDialog() = default;

void SettingsDialog::Changed() {
    // Setting a control from code emits the same signals as the user does, so whoever fills
    // controls has to clear armed_ first.
    if (armed_) apply_->setEnabled(true);
}

int SettingsDialog::shownPage() const {
    return stack_->isVisible() || stack_->currentWidget() ? stack_->currentIndex() + 1 : 0;
}

int SettingsDialog::skinChoice() const {
    return surface_->skinChoice();
}

int SettingsDialog::coverMode() const {
    return surface_->coverMode();
}

void SettingsDialog::ShowPage(int page) {
    // A number outside 1 to kStation hides the page area and leaves the current page as it was.
    if (page < 1 || page > kStation) {
        stack_->hide();
        return;
    }
    stack_->setCurrentIndex(page - 1);
    stack_->show();
}

void SettingsDialog::Retranslate() {
    // SayAll covers the widgets. Tree items are not QObjects, so their texts are set one by one
    // below, through the same positions the constructor gave them.
    SayAll(this);
    QTreeWidgetItem* root = tree_->topLevelItem(0);
    root->setText(0, Said(kRoot.text));
    for (int i = 0; i < 10; ++i) root->child(i)->setText(0, Said(kNodes[i].text));
    root->child(kOthers - 1)->child(0)->setText(0, Said(kLiveNode.text));
    root->child(kOthers - 1)->child(0)->child(0)->setText(0, Said(kStationNode.text));
    for (SettingsPage* page : pages_) page->Retranslate();
    UpdateDialogCaption();
}

void SettingsDialog::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // Also reached while the dialog is hidden, which keeps its texts current for the next opening.
    if (event->type() == QEvent::LanguageChange) Retranslate();
}

void SettingsDialog::UpdateDialogCaption() {
    setWindowTitle(QStringLiteral("Einstellungen - Profil <%1>")
                       .arg(QString::fromStdString(host_.profileSuffix())));
}

void SettingsDialog::ShowCoverChoice(int mode, const QString& picture) {
    surface_->ShowCoverChoice(mode, picture);
}

// --- filling ---------------------------------------------------------------

void SettingsDialog::FillControls() {
    // Loading sets off the controls' change signals; disarmed, they leave the Apply button alone.
    armed_ = false;
    Settings& s = host_.settings();
    for (SettingsPage* page : pages_) page->Load(s);
    // From here on this is the font Closing returns to. After a profile switch that is the new
    // profile's font, not the one from the opening.
    rememberedFont_ = s.digitFont;
    // The limit is set before the time is zeroed and rendered, so both already work with the
    // loaded number of hour digits.
    host_.SetWrapLimit(s.hourDigits);
    if (digitsChanged_) host_.ZeroTime();
    host_.RenderTime();
    host_.FitClockFont();
    armed_ = true;
}

// --- showing and closing --------------------------------------------------

void SettingsDialog::Open() {
    Settings& s = host_.settings();
    // Cleared before FillControls, which would otherwise zero the clock's time for a change of
    // digits noted in an earlier opening.
    digitsChanged_ = targetTouched_ = false;
    FillControls();
    armed_ = false;  // until the end of Showing, nothing the dialog sets counts
    for (SettingsPage* page : pages_) page->Opening(s);
    // Comes after the pages' Opening, so that each opening starts with nothing to apply, whatever
    // the last one left behind.
    apply_->setEnabled(false);
    Retranslate();
    tree_->setFocus();
    fontPreviewTimer_->start();
    armed_ = true;
    UpdateDialogCaption();

    // Centred on the screen the owner is on.
    const QScreen* screen =
        parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (screen) move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    // Returns only once the dialog is closed, by any button; Closing then tidies up for all of
    // them.
    Dialogs::Exec(*this);
    Closing();
}

void SettingsDialog::Closing() {
    host_.StopMediaPlayer();
    Settings& s = host_.settings();
    // Compared before the font is put back. If A was stored and B previewed, the record holds B
    // and rememberedFont_ A, so A returns and the clock is fitted again. After an Apply of B both
    // hold B and nothing is done.
    const bool previewed = s.digitFont != rememberedFont_;
    s.digitFont = rememberedFont_;
    // A font previewed and not applied leaves the clock at once.
    if (previewed) host_.FitClockFont();
    fontPreviewTimer_->stop();
    armed_ = false;
}

bool SettingsDialog::previewRunning() const {
    return fontPreviewTimer_->isActive();
}

void SettingsDialog::FontPreviewTick() {
    // The dialog lives for the whole run: what it last previewed survives between openings.
    if (!lastPreviewed_) lastPreviewed_ = QString::fromStdString(rememberedFont_);
    const QString name = surface_->fontName();
    if (name == *lastPreviewed_) return;
    // Written into the live record, not a copy: until Apply or Closing it may hold a font the user
    // has not accepted.
    host_.settings().digitFont = name.toStdString();
    lastPreviewed_ = name;
    host_.FitClockFont();
}

// --- pickers ---------------------------------------------------------------

void SettingsDialog::PickColour(ColourSwatch* swatch, QColor start,
                                const std::function<void()>& then) {
    // `start` is both the colour offered and the one chosen; it is this function's own copy, so
    // the caller's colour stays untouched.
    if (!Dialogs::PickColour(this, start)) return;
    swatch->setColour(start);
    // Reported by hand, because Swatch does not put the swatch under Watch.
    Changed();
    if (then) then();
}

void SettingsDialog::PickFile(QLineEdit* field, const char* title, const QStringList& filters,
                              int selected, const std::function<void()>& then) {
    Dialogs::PickRequest request{Dialogs::PickRequest::File,
                                 title ? QString::fromUtf8(title) : QString(), filters, selected,
                                 field->text()};
    QString file;
    if (!Dialogs::PickFile(this, request, file)) return;
    field->setText(file);
    Changed();
    if (then) then();
}

void SettingsDialog::PickTime(TimeCopy& copy) {
    // The picker works on a copy, so a cancelled choice leaves the page's time alone. A chosen
    // time stays with the page until TimeCopy::Apply writes it to the settings.
    PresetTime time = copy.time;
    if (!preset_.Pick(time)) return;
    copy.time = time;
    copy.Show();
    Changed();
}

std::optional<KeyCombination> SettingsDialog::PickHotkey(KeyCombination current) {
    // Unlike the other pickers this one reports no change, so enabling Apply is left to the
    // calling page.
    return hotkeyDialog_.Pick(current);
}

// --- Apply -----------------------------------------------------------------

void SettingsDialog::Apply() {
    Settings& s = host_.settings();
    // The field's font becomes the one to return to, so Closing does not undo it.
    rememberedFont_ = surface_->fontName().toStdString();
    // Disabled before the pages apply. armed_ is still set, so a watched control changed from here
    // on enables the button again.
    apply_->setEnabled(false);
    // All pages write first; the calls below read the record and need its new values.
    for (SettingsPage* page : pages_) page->Apply(s);
    host_.SetFaceColours(s.digitColour, s.faceBackground);
    host_.SetWrapLimit(s.hourDigits);
    if (digitsChanged_) host_.ZeroTime();
    host_.RenderTime();
    host_.FitClockFont();
    host_.SetEventLogging(s.eventLogging);
    // The skin is applied only if the choice differs from the one in use.
    if (surface_->skinChoice() != host_.CurrentSkin()) {
        s.skin = surface_->skinChoice();
        host_.ApplySkin(s.skin);
    }
    // An adapter the user typed or picked again is tried even after a crash.
    host_.ReloadAdapter(adapter_->chosen());
    adapter_->ChoiceTaken();
    // targetTouched_ is still set during this call and is cleared only afterwards.
    autostart_->WarnOfPastTarget(s);
    host_.PostDesktopCover(surface_->coverTicked() ? 1 : 0);
    targetTouched_ = false;
    host_.NoiseSwitched();
    host_.UpdateReleaseButton();
    others_->SayRefusedTime();
}

// --- profiles ----------------------------------------------------------------

void SettingsDialog::ProfileLoaded() {
    // The button's state is noted and put back, so a profile switch neither adds nor drops a
    // pending Apply. FillControls arms the dialog again at its end, hence the second disarming
    // around the button.
    const bool applyWas = apply_->isEnabled();
    FillControls();
    armed_ = false;
    apply_->setEnabled(applyWas);
    armed_ = true;
    host_.RenderTime();
    host_.FitClockFont();
    UpdateDialogCaption();
    host_.UpdateCaption();
}

// --- the noise page ----------------------------------------------------------

void SettingsDialog::SetNoiseBox(bool on) {
    noise_->SetBox(on);
}

void SettingsDialog::ShowNoiseLevel(unsigned level, bool loud, bool stopped) {
    noise_->ShowLevel(level, loud, stopped);
}

}  // namespace temparix

/*
 * Shows the setup window and starts the installation with the choices made in it. The constructor
 * builds the widgets, presets them from the configuration, the stored language and the options,
 * and lets Retranslate fill in the texts. The begin button leads to RunInstallation, by way of the
 * agreement dialog unless the configuration turns that off. RunInstallation collects the choices
 * and calls Install, which reports through ui_ to the window's status label and progress bar.
 */
#include "setup/installerwindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QUrl>

#include "setup/agreementdialog.h"
#include "setup/setupstore.h"

namespace temparix::setup {

InstallerWindow::InstallerWindow(InstallerConfig config, std::string installerPath,
                                 SetupPlaces places, Options options)
    : config_(std::move(config)),
      installerPath_(std::move(installerPath)),
      places_(std::move(places)) {
    setObjectName(QStringLiteral("Form1"));
    setFixedSize(354, 284);
    frame_ = new QGroupBox(this);
    directoryLabel_ = new QLabel(frame_);
    directory_ = new QLineEdit(frame_);
    browse_ = new QPushButton(QStringLiteral("..."), frame_);
    desktop_ = new QCheckBox(frame_);
    menu_ = new QCheckBox(frame_);
    start_ = new QCheckBox(frame_);
    begin_ = new QPushButton(frame_);
    close_ = new QPushButton(frame_);
    languageBox_ = new QGroupBox(QStringLiteral(" Sprache/Language "), frame_);
    german_ = new QRadioButton(QStringLiteral("Deutsch"), languageBox_);
    englishButton_ = new QRadioButton(QStringLiteral("English"), languageBox_);
    status_ = new QLabel(frame_);
    progress_ = new QProgressBar(frame_);
    progress_->setRange(0, 100);
    notice_ = new QLabel(QString::fromStdString(config_.notice), frame_);
    QFont small = notice_->font();
    small.setPointSize(9);
    notice_->setFont(small);
    link_ = new QLabel(frame_);
    link_->setTextFormat(Qt::RichText);
    // Both %1 take the same address. Escaping keeps characters such as & or a quote from breaking
    // the markup.
    link_->setText(QStringLiteral("<a href=\"%1\" style=\"color:blue\">%1</a>")
                       .arg(QString::fromStdString(config_.webAddress).toHtmlEscaped()));
    connect(link_, &QLabel::linkActivated, this, [this](const QString& address) {
        if (!QDesktopServices::openUrl(QUrl(address)))
            QMessageBox::critical(this, QStringLiteral("Fehler"),
                                  QStringLiteral("Error ShellExecuteEx"));
    });

    // The window keeps its fixed size; a compact type lets every text fit.
    QFont compact = font();
    compact.setPointSize(8);
    setFont(compact);
    browse_->setFixedWidth(32);
    languageBox_->setMaximumWidth(118);
    auto* languages = new QVBoxLayout(languageBox_);
    languages->setContentsMargins(6, 2, 6, 2);
    languages->addWidget(german_);
    languages->addWidget(englishButton_);
    auto* grid = new QGridLayout(frame_);
    grid->setVerticalSpacing(3);
    grid->setColumnStretch(0, 1);
    grid->addWidget(directoryLabel_, 0, 0, 1, 3);
    grid->addWidget(directory_, 1, 0, 1, 2);
    grid->addWidget(browse_, 1, 2, Qt::AlignLeft);
    grid->addWidget(desktop_, 2, 0, 1, 2);
    grid->addWidget(menu_, 3, 0, 1, 2);
    grid->addWidget(start_, 4, 0, 1, 2);
    grid->addWidget(languageBox_, 2, 2, 3, 1);
    grid->addWidget(begin_, 5, 0, Qt::AlignLeft);
    grid->addWidget(close_, 5, 1, 1, 2, Qt::AlignRight);
    grid->addWidget(status_, 6, 0, 1, 3);
    grid->addWidget(progress_, 7, 0, 1, 3);
    grid->addWidget(notice_, 8, 0, 1, 3);
    grid->addWidget(link_, 9, 0, 1, 3);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    outer->addWidget(frame_);

    // Start: all boxes ticked, the language from the store.
    for (QCheckBox* box : {desktop_, menu_, start_}) box->setChecked(true);
    languageBox_->setEnabled(config_.languageChoice != 0);
    std::string language = ReadLanguage(places_);
    // German is used when nothing is stored, and also when the configuration offers no choice,
    // whatever the store says.
    if (language.empty() || config_.languageChoice == 0) language = "deutsch";
    german_->setChecked(language == "deutsch");
    englishButton_->setChecked(language == "english");
    english_ = language != "deutsch";
    // Connected only after the buttons got their first state, because Retranslate needs ui_, which
    // is created further down. A switch toggles both buttons and so runs both handlers; only the
    // one turned on changes english_, so the last Retranslate shows the new language.
    connect(german_, &QRadioButton::toggled, this, [this](bool on) {
        if (on) english_ = false;
        Retranslate();
    });
    connect(englishButton_, &QRadioButton::toggled, this, [this](bool on) {
        if (on) english_ = true;
        Retranslate();
    });

    baseDirectory_ = SetupPlaces::DefaultBaseDirectory();
    directory_->setText(QString::fromStdString(baseDirectory_ + "/" + config_.product));
    // A given directory is used as it stands, without the product name: for product X the default
    // may be /opt/X, while /srv/y stays /srv/y.
    if (!options.directory.empty()) {
        baseDirectory_ = options.directory;
        directory_->setText(QString::fromStdString(options.directory));
    }
    ui_ = std::make_unique<QtSetupUi>(this, status_, progress_, english_);
    connect(browse_, &QPushButton::clicked, this, [this] { Browse(); });
    connect(begin_, &QPushButton::clicked, this, [this] { BeginClicked(); });
    connect(close_, &QPushButton::clicked, qApp, &QApplication::quit);
    Retranslate();
    // Both centres are points, so their difference is the top left corner that puts the window in
    // the middle of the screen.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    if (options.autostart) {
        start_->setChecked(true);
        for (QCheckBox* box : {desktop_, menu_, start_}) box->setEnabled(false);
        // Queued, so the installation begins from the event loop after the constructor has
        // returned. This path goes straight to RunInstallation and shows no agreement dialog.
        QMetaObject::invokeMethod(this, "RunInstallation", Qt::QueuedConnection);
    }
}

// Stores the language even when nothing was installed; ReadLanguage in the constructor picks it up
// at the next start.
InstallerWindow::~InstallerWindow() {
    WriteLanguage(places_, englishButton_->isChecked() ? "english" : "deutsch");
}

QString InstallerWindow::installDirectory() const {
    return directory_->text();
}

// The German text is itself the key that ui_ looks up. QT_TRANSLATE_NOOP only marks it for the
// translation tools and leaves the string unchanged. Must not run before ui_ exists.
void InstallerWindow::Retranslate() {
    auto t = [this](const char* german) { return QString::fromStdString(ui_->Text(german)); };
    setWindowTitle(QString::fromStdString(config_.product) + QStringLiteral(" - Setup V 2.1.0"));
    frame_->setTitle(QStringLiteral(" Setup "));
    directoryLabel_->setText(t(QT_TRANSLATE_NOOP("Setup", "Installations-Verzeichnis:")));
    desktop_->setText(t(QT_TRANSLATE_NOOP("Setup", "Desktop-Verknüpfung anlegen")));
    menu_->setText(t(QT_TRANSLATE_NOOP("Setup", "Eintrag im Start-Menü")));
    start_->setText(t(QT_TRANSLATE_NOOP("Setup", "Programm starten")));
    begin_->setText(t(QT_TRANSLATE_NOOP("Setup", "Installation beginnen")));
    close_->setText(t(QT_TRANSLATE_NOOP("Setup", "Schliessen")));
}

void InstallerWindow::Browse() {
    QString start = directory_->text();
    // The default folder usually does not exist before installing, so the dialog then opens in the
    // base directory.
    if (!QDir(start).exists()) start = QString::fromStdString(baseDirectory_);
    const QString chosen = QFileDialog::getExistingDirectory(
        this, QStringLiteral("Wählen Sie das Installations-Verzeichnis:"), start);
    // Cancelling returns an empty string, and the field then gets the folder in which the dialog
    // opened.
    directory_->setText(chosen.isEmpty() ? start : chosen);
    // Makes another installation possible after a finished one has disabled the button.
    begin_->setEnabled(true);
}

void InstallerWindow::BeginClicked() {
    if (config_.agreement == 0) {
        QMetaObject::invokeMethod(this, "RunInstallation", Qt::QueuedConnection);
        return;
    }
    AgreementDialog dialog(config_.agreement, english_, this);
    // The queued call lets the dialog's accepted signal return before the installation starts. If
    // the dialog is not accepted, nothing is installed and the window stays as it was.
    connect(&dialog, &AgreementDialog::accepted, this,
            [this] { QMetaObject::invokeMethod(this, "RunInstallation", Qt::QueuedConnection); });
    dialog.exec();
}

// Invoked by name, so renaming it means changing the strings in the constructor and in
// BeginClicked too; the compiler does not notice a mismatch.
void InstallerWindow::RunInstallation() {
    InstallChoices choices;
    choices.installerPath = installerPath_;
    choices.folder = directory_->text().toStdString();
    choices.desktopShortcut = desktop_->isChecked();
    choices.menuShortcut = menu_->isChecked();
    choices.startProgram = start_->isChecked();
    // The window takes no input while it installs; only its status shows.
    frame_->setEnabled(false);
    // Runs on the window's own thread and returns only when the installation has finished or
    // failed.
    const bool finished = Install(config_, choices, places_, *ui_);
    frame_->setEnabled(true);
    // After a failure the button stays usable for another try; after success it is off until
    // Browse enables it again.
    begin_->setEnabled(!finished);
    // Depends on the choice, not on whether the program really started, since Install only notes a
    // failed start. Without that choice the window stays open and shows the final status.
    if (finished && choices.startProgram) close();
}

}  // namespace temparix::setup

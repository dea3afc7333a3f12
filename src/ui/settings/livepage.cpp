/*
 * Edits the live view's switch, port, address and tokens, and builds from them the links and the
 * QR code. Load() copies the tokens into the page, the renew buttons replace them there, and
 * Apply() writes them back and then tells the host. ShowLinks() is the one place that redraws what
 * depends on these values, so each change of port, address choice or token ends in a call to it.
 * The address has three states: everywhere, this machine, or a stored one that neither radio
 * button stands for.
 */
#include "ui/settings/livepage.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QHostAddress>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkInterface>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "session/livetokens.h"
#include "session/settingshost.h"
#include "ui/qrcode.h"
#include "ui/settings/pagekit.h"
#include "ui/settings/settingsdialog.h"

namespace temparix {
namespace {

constexpr char kThisMachine[] = "127.0.0.1";

// The address others reach this machine at: the first IPv4 address that is
// not the loopback, or the loopback when there is none.
QString ReachableAddress() {
    // The first match in the order the system lists its interfaces wins, so on a machine with
    // several networks the link names just one of them.
    for (const QHostAddress& a : QNetworkInterface::allAddresses())
        if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback()) return a.toString();
    return QLatin1String(kThisMachine);
}

}  // namespace

LivePage::LivePage(SettingsDialog& d) : SettingsPage("TabSheet11", d) {
    QWidget* page = this;
    QVBoxLayout* col = Column();
    on_ = Box(page, col, "LiveViewBox",
              QT_TRANSLATE_NOOP("Settings", "Die laufende Uhr im Netzwerk zeigen (Browser)"),
              nullptr);
    Binding onRow{Binding::Box};
    onRow.control = on_;
    onRow.dword = &Settings::liveView;
    AddRow(onRow);

    QHBoxLayout* portRow = Row(col);
    Text(page, portRow, QT_TRANSLATE_NOOP("Settings", "Port:"));
    port_ = new QSpinBox(page);
    port_->setObjectName(QStringLiteral("LivePort"));
    port_->setRange(1, 65535);
    portRow->addWidget(port_);
    portRow->addStretch();
    Watch(port_);
    everywhere_ = Radio(page, col, "LiveEverywhere",
                        QT_TRANSLATE_NOOP("Settings", "Erreichbar aus dem ganzen Netzwerk"));
    thisMachine_ = Radio(page, col, "LiveThisMachine",
                         QT_TRANSLATE_NOOP("Settings", "Nur von diesem Rechner aus"));
    for (QRadioButton* r : {everywhere_, thisMachine_}) {
        Watch(r);
        // clicked() comes from the user and not from setChecked(), so Load() can set the buttons
        // without losing the stored address that is dropped here.
        QObject::connect(r, &QRadioButton::clicked, this, [this] {
            otherAddress_.clear();
            ShowLinks();
        });
    }
    // Load() also triggers this when it changes the port, at a time when the tokens are still the
    // previous ones; its closing ShowLinks() puts the links right.
    QObject::connect(port_, &QSpinBox::valueChanged, this, [this] { ShowLinks(); });

    col->addSpacing(8);
    // Builds one link row: label, read-only field and renew button. `token` must point to a member
    // of the page, since the click handler keeps the pointer after the constructor has returned.
    auto link = [&](const char* label, const char* name, const char* button, QString* token) {
        Text(page, col, label);
        QHBoxLayout* row = Row(col);
        auto* field = new QLineEdit(page);
        field->setObjectName(QLatin1String(name));
        field->setReadOnly(true);
        row->addWidget(field);
        auto* renew = new QPushButton(page);
        renew->setObjectName(QLatin1String(button));
        Say(renew, QT_TRANSLATE_NOOP("Settings", "Neu erzeugen"));
        row->addWidget(renew);
        // The new token lives in the page until Apply(); the links show it at once, but the
        // settings still hold the old one.
        QObject::connect(renew, &QPushButton::clicked, this, [this, token] {
            *token = QString::fromLatin1(NewLiveToken());
            ShowLinks();
            dialog_.Changed();
        });
        return field;
    };
    viewLink_ = link(QT_TRANSLATE_NOOP("Settings", "Link zum Ansehen:"), "LiveViewLink",
                     "LiveViewRenew", &viewToken_);
    controlLink_ = link(QT_TRANSLATE_NOOP("Settings", "Link zum Bedienen (nicht weitergeben):"),
                        "LiveControlLink", "LiveControlRenew", &controlToken_);
    qr_ = new QLabel(page);
    qr_->setObjectName(QStringLiteral("LiveQrCode"));
    qr_->setFixedSize(160, 160);
    col->addWidget(qr_, 0, Qt::AlignHCenter);
    status_ = new QLabel(page);
    status_->setObjectName(QStringLiteral("LiveStatus"));
    status_->setWordWrap(true);
    col->addWidget(status_);
    stations_ = new QLabel(page);
    stations_->setObjectName(QStringLiteral("LiveStations"));
    stations_->setWordWrap(true);
    col->addWidget(stations_);
    col->addStretch();
    RefreshWhileShown([this] { ShowStations(); });
}

// An empty list clears the label altogether, heading included.
void LivePage::ShowStations() {
    const QStringList stations = host().LiveStations();
    stations_->setText(stations.isEmpty()
                           ? QString()
                           : Said(QT_TRANSLATE_NOOP("Settings", "Stationen:")) +
                                 QStringLiteral("\n") + stations.join(QLatin1Char('\n')));
}

void LivePage::Load(const Settings& s) {
    LoadRows(s);
    // A stored port outside 1 to 65535 is shown as 4010: 0 or 70000 gives 4010, 8080 stays.
    // Apply() then stores the number shown.
    port_->setValue(s.livePort >= 1 && s.livePort <= 65535 ? s.livePort : 4010);
    const QString address = QString::fromStdString(s.liveAddress);
    otherAddress_.clear();
    // Qt refuses to uncheck the checked button of an exclusive group. With the exclusion off both
    // can be cleared, which a stored address that neither stands for needs; it comes back on for
    // the user's clicks.
    for (QRadioButton* r : {everywhere_, thisMachine_}) r->setAutoExclusive(false);
    everywhere_->setChecked(address.isEmpty());
    thisMachine_->setChecked(address == QLatin1String(kThisMachine));
    for (QRadioButton* r : {everywhere_, thisMachine_}) r->setAutoExclusive(true);
    if (!address.isEmpty() && address != QLatin1String(kThisMachine)) otherAddress_ = address;
    viewToken_ = QString::fromStdString(s.liveViewToken);
    controlToken_ = QString::fromStdString(s.liveControlToken);
    ShowLinks();
}

void LivePage::Apply(Settings& s) {
    ApplyRows(s);
    s.livePort = port_->value();
    // With neither button checked both lines are passed over and the stored address survives the
    // Apply. An empty address stands for the whole network.
    if (everywhere_->isChecked()) s.liveAddress.clear();
    if (thisMachine_->isChecked()) s.liveAddress = kThisMachine;
    s.liveViewToken = viewToken_.toStdString();
    s.liveControlToken = controlToken_.toStdString();
    // Comes last, so that the host finds the port, address and tokens already written.
    host().LiveViewChanged();
}

void LivePage::Retranslate() {
    // The status line is put together in ShowLinks() from translated text, so a new language needs
    // it built again.
    ShowLinks();
}

// A kept stored address goes before the radio buttons. For the whole network a reachable address
// is looked up afresh, as an empty setting names no host that a browser could open.
QString LivePage::Link(const QString& path, const QString& token) const {
    const QString address = !otherAddress_.isEmpty()    ? otherAddress_
                            : thisMachine_->isChecked() ? QLatin1String(kThisMachine)
                                                        : ReachableAddress();
    return QStringLiteral("http://%1:%2%3?token=%4")
        .arg(address)
        .arg(port_->value())
        .arg(path, token);
}

void LivePage::ShowLinks() {
    const bool tokens = !viewToken_.isEmpty();
    // A link without a token is left empty, and without a view token there is no QR code either.
    viewLink_->setText(tokens ? Link(QStringLiteral("/"), viewToken_) : QString());
    controlLink_->setText(!controlToken_.isEmpty() ? Link(QStringLiteral("/"), controlToken_)
                                                   : QString());
    // Reads the view link back from its field, so the field must be set before this line. The code
    // never carries the control link.
    qr_->setPixmap(tokens ? QrCode(viewLink_->text(), qr_->width()) : QPixmap());
    // An empty status from the host means that the live view is off.
    const QString status = host().LiveViewStatus();
    status_->setText(
        status.isEmpty()
            ? Said(QT_TRANSLATE_NOOP(
                  "Settings", "Die Live-Ansicht ist aus. Beim Einschalten entstehen die Links."))
            : Said(QT_TRANSLATE_NOOP("Settings", "Stand: %1")).arg(status));
    ShowStations();
}

}  // namespace temparix

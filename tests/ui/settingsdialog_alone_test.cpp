// The settings dialog built as it needs to be: on a settings host alone,
// with no session and no main window.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <memory>
#include <string>

#include "fakes/quietsettingshost.h"
#include "outputs/autostart.h"
#include "ui/dialogs.h"
#include "ui/hotkeydialog.h"
#include "ui/presetdialog.h"
#include "ui/settings/settingsdialog.h"

namespace temparix::test {
namespace {

class NoAutostart final : public Autostart {
  public:
    bool IsOn() const override { return false; }
    bool Set(bool, const std::string&) override { return true; }
};

class SettingsDialogAloneTest : public ::testing::Test {
  protected:
    ~SettingsDialogAloneTest() override { Dialogs::SetRunner({}); }
    // Opens the dialog and lets `play` work it while it is shown.
    void Run(const std::function<void(SettingsDialog&)>& play) {
        Dialogs::SetRunner([&](QDialog& d) {
            d.show();
            QCoreApplication::processEvents();
            play(static_cast<SettingsDialog&>(d));
            d.hide();
            return d.result();
        });
        dialog.Open();
        Dialogs::SetRunner({});
    }
    bool Asked(const char* call) const {
        return std::find(host.calls.begin(), host.calls.end(), call) != host.calls.end();
    }

    QuietSettingsHost host;
    PresetDialog preset;
    HotkeyDialog hotkeys;
    SettingsDialog dialog{host, preset, hotkeys, std::make_unique<NoAutostart>(), {}};
};

// What the dialog takes is the host's settings: a typed entry applies to
// them on "Schließen", a cancel leaves them.
TEST_F(SettingsDialogAloneTest, AppliesToTheHostsSettingsAndCancelLeavesThem) {
    Run([](SettingsDialog& d) {
        d.findChild<QComboBox*>(QStringLiteral("suiComboBox8"))->setEditText(QStringLiteral("40"));
        QTest::mouseClick(d.closeButton(), Qt::LeftButton);
    });
    EXPECT_EQ(host.settings_.lapFreeze, 40);
    EXPECT_TRUE(Asked("LiveViewChanged")) << "the live view hears of the new settings";

    Run([](SettingsDialog& d) {
        d.findChild<QComboBox*>(QStringLiteral("suiComboBox8"))->setEditText(QStringLiteral("7"));
        QTest::mouseClick(d.cancelButton(), Qt::LeftButton);
    });
    EXPECT_EQ(host.settings_.lapFreeze, 40);
}

// The station page: what the text is (none, no link and why, whose), the
// link applied in the form the clock's page gives it and said to the host
// once, how the link stands; the Live page lists the clock's stations.
TEST_F(SettingsDialogAloneTest, StationPageSaysWhatItFollowsAndTheLivePageItsStations) {
    host.stationStatus = QStringLiteral("Station: verbunden, ± 0,4 ms");
    host.stations = {QStringLiteral("gate-1 (10.0.0.7), ± 0,3 ms, lap")};
    auto text = [](SettingsDialog& d, const char* name) {
        return d.findChild<QLabel*>(QLatin1String(name))->text();
    };
    Run([&](SettingsDialog& d) {
        auto* link = d.findChild<QLineEdit*>(QStringLiteral("StationOf"));
        ASSERT_NE(link, nullptr);
        EXPECT_EQ(link->text(), QString());
        EXPECT_TRUE(text(d, "StationVerdict").contains("Keine Station"));
        EXPECT_TRUE(text(d, "StationStatus").contains("verbunden, ± 0,4 ms"));
        EXPECT_TRUE(text(d, "LiveStations").contains("gate-1 (10.0.0.7), ± 0,3 ms, lap"));
        link->setText(QStringLiteral("ftp://clock:4010/?token=abc"));
        EXPECT_TRUE(text(d, "StationVerdict").startsWith("Kein Link einer Uhr:"))
            << text(d, "StationVerdict").toStdString();
        link->setText(QStringLiteral("  http://[fd00::1]:4010/?token=control-1  "));
        EXPECT_TRUE(text(d, "StationVerdict").contains("[fd00::1]:4010"))
            << text(d, "StationVerdict").toStdString();
        QTest::mouseClick(d.closeButton(), Qt::LeftButton);
    });
    EXPECT_EQ(host.settings_.stationOf, "http://[fd00::1]:4010/?token=control-1");
    EXPECT_EQ(std::count(host.calls.begin(), host.calls.end(), "StationChanged"), 1);
    // Applied again unchanged: the link is not opened anew.
    Run([](SettingsDialog& d) { QTest::mouseClick(d.closeButton(), Qt::LeftButton); });
    EXPECT_EQ(std::count(host.calls.begin(), host.calls.end(), "StationChanged"), 1);
}

}  // namespace
}  // namespace temparix::test

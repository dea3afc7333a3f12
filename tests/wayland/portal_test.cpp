// The hotkeys of a Wayland session against a desktop portal of the tests' own
// (tests/wayland/portal_mock.py) on a private session bus: what is bound and
// asked for, what the desktop gave, a change binding again, presses, and a
// portal that refuses, lacks the interface or is not there.

#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusMetaType>
#include <QDBusReply>
#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>
#include <functional>
#include <memory>

#include "inputs/hotkeybackends.h"
#include "inputs/hotkeytext.h"

namespace temparix::test {
namespace {

const QString kPortal = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");

// Runs the event loop until `done` holds; the portal is a real peer, so the
// answer comes when it comes (ten seconds at most).
bool Until(const std::function<bool()>& done) {
    QDeadlineTimer deadline(10000);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return true;
}

class PortalTest : public ::testing::Test {
  protected:
    // The mock with the template, or (`shortcuts` false) a portal with another interface only.
    void StartPortal(bool shortcuts = true) {
        qDBusRegisterMetaType<QMap<QString, QString>>();  // the mock's a{ss}
        QStringList args{QStringLiteral("-m"), QStringLiteral("dbusmock")};
        if (shortcuts)
            args << QStringLiteral("--template") << QStringLiteral(PORTAL_MOCK);
        else
            args << kPortal << kPath << QStringLiteral("org.freedesktop.portal.Settings");
        mock_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        mock_.setStandardOutputFile(QProcess::nullDevice());
        mock_.start(QStringLiteral("/usr/bin/python3"), args);
        ASSERT_TRUE(Until([] {
            return QDBusConnection::sessionBus().interface()->isServiceRegistered(kPortal).value();
        }));
    }

    void StopPortal() {
        if (mock_.state() == QProcess::NotRunning) return;
        mock_.terminate();
        mock_.waitForFinished(5000);
        Until([] {
            return !QDBusConnection::sessionBus().interface()->isServiceRegistered(kPortal).value();
        });
    }

    void TearDown() override {
        backend_.reset();
        StopPortal();
    }

    void Make() {
        backend_ = MakePortalHotkeys();
        backend_->onPressed = [this](uint32_t id) { pressed_.push_back(id); };
        backend_->onAnswer = [this] { ++answers_; };
        for (const char* name : {"WatchStartStop", "WatchReset", "WatchTransparent",
                                 "WatchZwischenzeit", "WatchZeit"}) {
            int error = 0;
            ids_.push_back(backend_->Identifier(name, error));
        }
    }

    QDBusMessage Mock(const QString& method, const QVariantList& args = {}) {
        QDBusMessage call = QDBusMessage::createMethodCall(
            kPortal, kPath, QStringLiteral("org.freedesktop.DBus.Mock"), method);
        call.setArguments(args);
        return QDBusConnection::sessionBus().call(call, QDBus::Block, 5000);
    }
    // The desktop's answer to later binds, and the keys it gives instead of those asked for.
    void Answer(uint code, const QMap<QString, QString>& given = {}) {
        ASSERT_NE(Mock(QStringLiteral("SetBindAnswer"), {code, QVariant::fromValue(given)}).type(),
                  QDBusMessage::ErrorMessage);
    }
    // What the last bind asked for: id -> preferred trigger.
    std::map<std::string, std::string> Bound() {
        std::map<std::string, std::string> bound;
        const QDBusArgument arg =
            Mock(QStringLiteral("Bound")).arguments().value(0).value<QDBusArgument>();
        arg.beginArray();
        while (!arg.atEnd()) {
            QString id, description, trigger;
            arg.beginStructure();
            arg >> id >> description >> trigger;
            arg.endStructure();
            bound[id.toStdString()] = trigger.toStdString();
            EXPECT_TRUE(description.startsWith(QStringLiteral("Temparix: ")))
                << description.toStdString();
        }
        arg.endArray();
        return bound;
    }
    // Sessions made, and still open.
    std::pair<uint, uint> Sessions() {
        const QVariantList out = Mock(QStringLiteral("Sessions")).arguments();
        return {out.value(0).toUInt(), out.value(1).toUInt()};
    }
    // Calls of a portal method so far; the bus keeps this process's messages
    // in order, so whatever the backend sent before is counted.
    int Calls(const QString& method) {
        QCoreApplication::processEvents();
        const QVariant calls =
            Mock(QStringLiteral("GetMethodCalls"), {method}).arguments().value(0);
        const QDBusArgument arg = calls.value<QDBusArgument>();
        int n = 0;
        arg.beginArray();
        while (!arg.atEnd()) {
            qulonglong when = 0;
            QVariantList args;
            arg.beginStructure();
            arg >> when >> args;
            arg.endStructure();
            ++n;
        }
        arg.endArray();
        return n;
    }
    void Press(const QString& shortcut) { Mock(QStringLiteral("Press"), {shortcut}); }

    QProcess mock_;
    std::unique_ptr<HotkeyBackend> backend_;
    std::vector<uint32_t> ids_;
    std::vector<uint32_t> pressed_;
    int answers_ = 0;
};

TEST_F(PortalTest, BindsTheKeysAndShowsWhatTheDesktopGave) {
    StartPortal();
    Answer(0, {{QStringLiteral("lap"), QStringLiteral("Ctrl+Alt+L")}});
    Make();
    EXPECT_EQ(ids_, (std::vector<uint32_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(backend_->Register(1, 120, kModControl), 0);
    EXPECT_EQ(backend_->Register(4, 'Z', kModControl | kModShift), 0);
    EXPECT_EQ(backend_->Register(5, 300, 0), 2) << "no key carries the code";
    EXPECT_EQ(backend_->status(), HotkeyStatus::Asking);
    ASSERT_TRUE(Until([&] { return backend_->status() == HotkeyStatus::InForce; }));
    EXPECT_EQ(Bound(), (std::map<std::string, std::string>{{"startstop", "CTRL+F9"},
                                                           {"lap", "CTRL+SHIFT+z"}}));
    EXPECT_EQ(backend_->assigned(1), "CTRL+F9");
    EXPECT_EQ(backend_->assigned(4), "Ctrl+Alt+L");
    EXPECT_EQ(backend_->assigned(2), "");
    EXPECT_EQ(Sessions(), (std::pair<uint, uint>{1, 1})) << "the five registrations make one bind";

    // Presses of the bound shortcuts only.
    Press(QStringLiteral("lap"));
    Press(QStringLiteral("reset"));
    Press(QStringLiteral("startstop"));
    ASSERT_TRUE(Until([&] { return pressed_.size() >= 2; }));
    EXPECT_EQ(pressed_, (std::vector<uint32_t>{4, 1}));
    EXPECT_FALSE(backend_->cannotInject().empty());

    // The user gives a shortcut another key in the desktop's settings.
    const int before = answers_;
    Mock(QStringLiteral("Change"), {QVariant::fromValue(QMap<QString, QString>{
                                       {QStringLiteral("startstop"), QStringLiteral("Super+S")}})});
    ASSERT_TRUE(Until([&] { return backend_->assigned(1) == "Super+S"; }));
    EXPECT_GT(answers_, before);
}

TEST_F(PortalTest, AChangeBindsAgainInAFreshSessionTheSameKeysNever) {
    StartPortal();
    Make();
    backend_->Register(1, 120, kModControl);
    ASSERT_TRUE(Until([&] { return backend_->status() == HotkeyStatus::InForce; }));
    backend_->Register(1, 120, kModControl);  // what the session holds: not asked again
    EXPECT_EQ(Calls(QStringLiteral("CreateSession")), 1);
    backend_->Register(2, 121, kModAlt);
    ASSERT_TRUE(Until([&] { return Bound().size() == 2; }));
    ASSERT_TRUE(Until([&] {
        return Sessions() == std::pair<uint, uint>{2, 1};
    })) << "the old session is closed";
    // Changed twice before the desktop answered: one session stays open.
    backend_->Register(1, 122, kModControl);
    QCoreApplication::processEvents();
    backend_->Register(1, 123, kModControl);
    ASSERT_TRUE(Until([&] {
        return Bound()["startstop"] == "CTRL+F12" && backend_->status() == HotkeyStatus::InForce;
    }));
    ASSERT_TRUE(Until([&] { return Sessions().second == 1; }));
    // None left: the session goes.
    backend_->Unregister(1);
    backend_->Unregister(2);
    ASSERT_TRUE(Until([&] { return Sessions().second == 0; }));
    EXPECT_EQ(backend_->status(), HotkeyStatus::InForce);
}

// A desktop that takes the shortcuts from the session (and binds nothing
// later) has them in force; one that binds none of them says so.
TEST_F(PortalTest, ShortcutsGoWithTheSessionAndUnboundOnesAreSaid) {
    StartPortal();
    Mock(QStringLiteral("SetKind"), {QStringLiteral("kde")});
    Make();
    backend_->Register(1, 120, kModControl);
    ASSERT_TRUE(Until([&] { return backend_->status() == HotkeyStatus::InForce; }))
        << backend_->refused().Text();
    EXPECT_EQ(Bound(), (std::map<std::string, std::string>{{"startstop", "CTRL+F9"}}));
    Press(QStringLiteral("startstop"));
    ASSERT_TRUE(Until([&] { return pressed_.size() == 1; }));

    // Neither at the session nor at the bind: not in force, and which.
    Mock(QStringLiteral("SetKind"), {QStringLiteral("none")});
    backend_->Register(4, 'Z', kModControl | kModShift);
    ASSERT_TRUE(Until([&] { return backend_->status() == HotkeyStatus::Refused; }));
    EXPECT_NE(backend_->refused().Text().find("bound none of"), std::string::npos)
        << backend_->refused().Text();
}

TEST_F(PortalTest, ARefusalIsSaidAndNothingCounts) {
    StartPortal();
    Answer(1);
    Make();
    backend_->Register(1, 120, kModControl);
    ASSERT_TRUE(Until([&] { return backend_->status() == HotkeyStatus::Refused; }));
    EXPECT_EQ(backend_->refused().Text(), "the user cancelled");
    EXPECT_EQ(backend_->assigned(1), "");
    EXPECT_TRUE(backend_->unavailable().Text().empty()) << "the portal is there; it said no";
}

TEST_F(PortalTest, APortalWithoutShortcutsOrNoneAtAllIsSaid) {
    StartPortal(false);
    Make();
    ASSERT_TRUE(Until([&] { return backend_->status() == HotkeyStatus::NoPortal; }));
    EXPECT_EQ(backend_->unavailable().Text().rfind(
                  "the desktop portal has no GlobalShortcuts interface", 0),
              0u)
        << backend_->unavailable().Text();
    EXPECT_EQ(answers_, 1);
    backend_.reset();
    StopPortal();
    answers_ = 0;
    Make();
    ASSERT_TRUE(Until([&] { return backend_->status() == HotkeyStatus::NoPortal; }));
    EXPECT_EQ(backend_->unavailable().Text(), "no desktop portal on the session bus");
    EXPECT_EQ(answers_, 1);

    // A portal the bus knows but cannot start is not one without the interface.
    const char* services = std::getenv("TEST_BUS_SERVICES");
    ASSERT_TRUE(services) << "run on the tests' private bus";
    const std::string file = std::string(services) + "/org.freedesktop.portal.Desktop.service";
    {
        std::ofstream out(file);
        out << "[D-BUS Service]\nName=org.freedesktop.portal.Desktop\nExec=/bin/false\n";
    }
    QDBusConnection::sessionBus().call(QDBusMessage::createMethodCall(
        "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "ReloadConfig"));
    backend_.reset();
    Make();
    ASSERT_TRUE(Until([&] { return backend_->status() == HotkeyStatus::NoPortal; }));
    std::remove(file.c_str());
    EXPECT_EQ(backend_->unavailable().Text(), "the desktop portal could not be started");
}

}  // namespace
}  // namespace temparix::test

#pragma once

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QSet>
#include <functional>

#include "clock/commands.h"
#include "clock/engine.h"
#include "clock/timerservice.h"
#include "inputs/automationhost.h"
#include "inputs/controlmembers.h"
#include "log/eventlog.h"
#include "settings/settings.h"

class QDBusServiceWatcher;

namespace temparix {

// The automation object on the D-Bus session bus: bus name
// "Temparix.Control", object /Control, interfaces Temparix.IControl and
// Temparix.MainWindow, described by the introspection data checked in beside
// this file. Every member works on the one clock of the process through the
// command path, so release and lock-outs apply as to any other source.
//
// The members' table and what each does are the automation object's on
// every system (ControlMembers); this class translates the bus's messages.
// Messages are handled by hand rather than by a generated adaptor so that
// every wrong call gets the bus's standard error and a value the clock cannot
// take is refused before anything is stored.
//
// A client counts from its first call until it leaves the bus.
class AutomationServer final : public QDBusVirtualObject, public AutomationClients {
    Q_OBJECT
  public:
    static constexpr const char* kServiceName = "Temparix.Control";
    static constexpr const char* kObjectPath = "/Control";
    static constexpr const char* kControlInterface = "Temparix.IControl";
    static constexpr const char* kWindowInterface = "Temparix.MainWindow";

    AutomationServer(Settings& settings, ClockEngine& engine, Commands& commands,
                     TimerService& timers, EventLog& log, AutomationHost& host);
    ~AutomationServer() override;

    // Registers the object and takes the bus name; false, with the reason,
    // when the bus is not there or another instance holds the name.
    bool Announce(QDBusConnection bus, QString* why);

    int clientCount() const override { return static_cast<int>(clients_.size()); }
    // Called when the last client has left the bus.
    std::function<void()> onLastClientGone;

    // The activation file that lets the bus start this program for a client:
    // $XDG_DATA_HOME/dbus-1/services/Temparix.Control.service.
    static QString ServiceFilePath();
    static bool RegisterServer(const QString& programPath);
    static bool UnregisterServer();

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

    // A client seen on the bus or gone from it (the bus watcher calls these).
    void NoteClient(const QString& name);
    void ClientGone(const QString& name);

  private:
    QDBusMessage Dispatch(const QDBusMessage& message);
    QDBusMessage GetProperty(const QDBusMessage& message, const QString& name);
    QDBusMessage SetProperty(const QDBusMessage& message, const QString& name,
                             const QVariant& value);
    QVariantMap AllProperties() const;
    QVariant PropertyValue(const ControlMemberInfo& info) const;

    ControlMembers members_;
    AutomationHost& host_;
    QDBusConnection bus_{QString()};
    QDBusServiceWatcher* watcher_ = nullptr;
    QSet<QString> clients_;
    bool announced_ = false;
};

}  // namespace temparix

/*
 * Answers D-Bus calls that read and set the clock's properties, run its methods or ask for the
 * introspection text. Announce claims the object path and the service name; after that each method
 * call goes through handleMessage, which notes the sender as a client, has Dispatch build the
 * reply and sends it if one is wanted. Clients are kept in a set, a watcher on the bus reports
 * those that leave, and the last to go triggers onLastClientGone. Separately, the server writes
 * and removes the service file by which the bus can start the program.
 */
#include "inputs/automation.h"

#include <QDBusConnectionInterface>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace temparix {

namespace {

const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kIntrospectable = QStringLiteral("org.freedesktop.DBus.Introspectable");
const QString kInvalidArgs = QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs");
const QString kUnknownMethod = QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod");
const QString kUnknownProperty = QStringLiteral("org.freedesktop.DBus.Error.UnknownProperty");

// A property of Temparix.IControl: a member of the shared table that is not a method.
const ControlMemberInfo* FindProperty(const QString& name) {
    // A method's name counts as unknown here, so Get and Set refuse it with UnknownProperty.
    const ControlMemberInfo* info = FindControlMember(name.toStdString());
    return info && info->type != ControlType::Method ? info : nullptr;
}

QString IntrospectionXml() {
    QFile file(QStringLiteral(":/automation/Temparix.Control.xml"));
    if (!file.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(file.readAll());
}

}  // namespace

AutomationServer::AutomationServer(Settings& settings, ClockEngine& engine, Commands& commands,
                                   TimerService& timers, EventLog& log, AutomationHost& host)
    : members_(settings, engine, commands, timers, log), host_(host) {}

AutomationServer::~AutomationServer() {
    // Set only once Announce has won the name. After a failed Announce the name may belong to
    // another instance and there is nothing to give back.
    if (announced_) {
        bus_.unregisterObject(QString::fromLatin1(kObjectPath));
        bus_.interface()->unregisterService(QString::fromLatin1(kServiceName));
    }
}

bool AutomationServer::Announce(QDBusConnection bus, QString* why) {
    if (!bus.isConnected()) {
        if (why) *why = QStringLiteral("no session bus: ") + bus.lastError().message();
        return false;
    }
    // The object is registered before the name, so a client that sees the name appear finds the
    // object already there.
    if (!bus.registerVirtualObject(QString::fromLatin1(kObjectPath), this)) {
        if (why) *why = QStringLiteral("the object path is taken");
        return false;
    }
    // DontQueueService makes a second instance fail at once instead of waiting in line for the
    // name; DontAllowReplacement keeps a later one from taking it over.
    const auto reply = bus.interface()->registerService(
        QString::fromLatin1(kServiceName), QDBusConnectionInterface::DontQueueService,
        QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid() || reply.value() != QDBusConnectionInterface::ServiceRegistered) {
        // Gives the path back, so a failed Announce leaves nothing registered.
        bus.unregisterObject(QString::fromLatin1(kObjectPath));
        if (why)
            *why = QStringLiteral("the name %1 is held by another instance")
                       .arg(QString::fromLatin1(kServiceName));
        return false;
    }
    bus_ = bus;
    announced_ = true;
    watcher_ =
        new QDBusServiceWatcher(QString(), bus_, QDBusServiceWatcher::WatchForUnregistration, this);
    connect(watcher_, &QDBusServiceWatcher::serviceUnregistered, this,
            [this](const QString& name) { ClientGone(name); });
    return true;
}

QString AutomationServer::ServiceFilePath() {
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    // An unset, empty or relative value falls back to the default folder. With XDG_DATA_HOME=/data
    // the file is /data/dbus-1/services/Temparix.Control.service.
    if (!base.startsWith(QLatin1Char('/')))
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return base + QStringLiteral("/dbus-1/services/Temparix.Control.service");
}

bool AutomationServer::RegisterServer(const QString& programPath) {
    // The bus reads Exec like a shell: quote the path so blanks survive.
    QString quoted = programPath;
    // The backslash must come first: later in the list it would double the ones just put before
    // the other characters. /opt/a$b becomes /opt/a\$b.
    for (const char* special : {"\\", "\"", "$", "`"})
        quoted.replace(QLatin1String(special), QLatin1Char('\\') + QLatin1String(special));
    const QString text = QStringLiteral("[D-BUS Service]\nName=Temparix.Control\nExec=\"") +
                         quoted + QStringLiteral("\" -Automation\n");
    const QString path = ServiceFilePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QSaveFile writes to a temporary file and puts it in place on commit, so a failed write
    // leaves an earlier service file as it was; commit also reports errors from write.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(text.toUtf8());
    return file.commit();
}

bool AutomationServer::UnregisterServer() {
    // A file that was never there counts as success; the result is false only if one remains.
    return QFile::remove(ServiceFilePath()) || !QFile::exists(ServiceFilePath());
}

QString AutomationServer::introspect(const QString&) const {
    // The interfaces of the checked-in description, without its <node> wrapper.
    const QString xml = IntrospectionXml();
    // Takes the text from our first interface up to the first org.freedesktop one, so ours must
    // stand before the standard ones in the XML. In the other order, or with either tag absent,
    // the result is empty.
    const qsizetype from = xml.indexOf(QStringLiteral("<interface name=\"Temparix.IControl\""));
    const qsizetype to = xml.indexOf(QStringLiteral("<interface name=\"org.freedesktop"));
    return from < 0 || to < from ? QString() : xml.mid(from, to - from);
}

void AutomationServer::NoteClient(const QString& name) {
    if (name.isEmpty() || clients_.contains(name)) return;
    clients_.insert(name);
    if (!watcher_) return;
    // The watch is set before the bus is asked, so a client leaving in between is still noticed.
    // If both report it, ClientGone ignores the second.
    watcher_->addWatchedService(name);
    // A client that left before the watch began would otherwise count for ever.
    if (!bus_.interface()->isServiceRegistered(name).value()) ClientGone(name);
}

void AutomationServer::ClientGone(const QString& name) {
    // Only a counted name goes on, so a repeated or unknown one cannot trigger onLastClientGone
    // again.
    if (!clients_.remove(name)) return;
    if (watcher_) watcher_->removeWatchedService(name);
    if (clients_.isEmpty() && onLastClientGone) onLastClientGone();
}

bool AutomationServer::handleMessage(const QDBusMessage& message,
                                     const QDBusConnection& connection) {
    if (message.type() != QDBusMessage::MethodCallMessage) return false;
    // Noted before the call is looked at, so a sender whose call ends in an error is a client too.
    NoteClient(message.service());
    QDBusMessage reply = Dispatch(message);
    // The call has taken effect by now; only the answer is left out.
    if (!message.isReplyRequired()) return true;
    QDBusConnection(connection).send(reply);
    return true;
}

QDBusMessage AutomationServer::Dispatch(const QDBusMessage& m) {
    const QString iface = m.interface();
    const QString member = m.member();
    const QString signature = m.signature();
    const QList<QVariant> args = m.arguments();
    auto wrongArgs = [&](const char* expected) {
        return m.createErrorReply(kInvalidArgs,
                                  QStringLiteral("Call to %1 has wrong arguments (%2, expected %3)")
                                      .arg(member, signature, QLatin1String(expected)));
    };
    // D-Bus lets a caller leave out the interface; the first branch below that knows the member
    // then takes the call.
    auto is = [&](const QString& wanted) { return iface.isEmpty() || iface == wanted; };
    // Properties calls name their interface first: only ours has properties.
    auto otherInterface = [&] {
        const QString named = args.value(0).toString();
        return !named.isEmpty() && named != QLatin1String(kControlInterface);
    };
    auto noSuchProperty = [&] {
        return m.createErrorReply(kUnknownProperty,
                                  QStringLiteral("No property %1 in %2")
                                      .arg(args.value(1).toString(), args.value(0).toString()));
    };

    if (is(kIntrospectable) && member == QLatin1String("Introspect")) {
        if (!signature.isEmpty()) return wrongArgs("");
        return m.createReply(IntrospectionXml());
    }
    if (is(kProperties) && member == QLatin1String("Get")) {
        // Checked before the arguments are used: args[1] exists only if the signature has two
        // entries.
        if (signature != QLatin1String("ss")) return wrongArgs("ss");
        if (otherInterface()) return noSuchProperty();
        return GetProperty(m, args[1].toString());
    }
    if (is(kProperties) && member == QLatin1String("GetAll")) {
        if (signature != QLatin1String("s")) return wrongArgs("s");
        // For a foreign interface GetAll gives an empty map, where Get and Set give an error.
        if (otherInterface()) return m.createReply(QVariant::fromValue(QVariantMap()));
        return m.createReply(QVariant::fromValue(AllProperties()));
    }
    if (is(kProperties) && member == QLatin1String("Set")) {
        if (signature != QLatin1String("ssv")) return wrongArgs("ssv");
        if (otherInterface()) return noSuchProperty();
        // A "v" argument arrives wrapped in QDBusVariant; SetProperty checks the type of the value
        // inside.
        return SetProperty(m, args[1].toString(), args[2].value<QDBusVariant>().variant());
    }

    const ControlMemberInfo* method = FindControlMember(member.toStdString());
    if (is(QLatin1String(kControlInterface)) && method && method->type == ControlType::Method) {
        const char* expected = method->takesDirection ? "i" : "";
        if (signature != QLatin1String(expected)) return wrongArgs(expected);
        int32_t ranBefore = 0;
        members_.Call(method->member, method->takesDirection ? args[0].toInt() : 0, &ranBefore);
        // Lap replies without a value; the other methods return what Call stored in ranBefore, or
        // 0 if it stored nothing.
        if (method->member == ControlMember::Lap) return m.createReply();
        return m.createReply(ranBefore);
    }
    if (is(QLatin1String(kWindowInterface))) {
        if (member == QLatin1String("Restore")) {
            if (!signature.isEmpty()) return wrongArgs("");
            host_.RestoreFromOutside();
            return m.createReply();
        }
        if (member == QLatin1String("Position")) {
            if (signature != QLatin1String("i")) return wrongArgs("i");
            // The cast fixes the reply's type as int32, signature "i".
            return m.createReply(static_cast<int32_t>(host_.PositionQuery(args[0].toInt())));
        }
    }
    return m.createErrorReply(
        kUnknownMethod,
        QStringLiteral("No method %1 with signature (%2) in interface %3 of %4")
            .arg(member, signature, iface.isEmpty() ? QStringLiteral("(any)") : iface,
                 QString::fromLatin1(kObjectPath)));
}

QVariant AutomationServer::PropertyValue(const ControlMemberInfo& info) const {
    const double value = members_.Get(info.member);
    if (info.type == ControlType::Double) return value;
    // members_ hands out doubles for all properties; the table's type decides what goes on the
    // bus. Here a fraction would be cut: 2.9 goes out as 2.
    return static_cast<int32_t>(value);
}

QVariantMap AutomationServer::AllProperties() const {
    QVariantMap all;
    for (const ControlMemberInfo& info : kControlMembers)
        if (info.type != ControlType::Method)
            all.insert(QLatin1String(info.name), PropertyValue(info));
    return all;
}

QDBusMessage AutomationServer::GetProperty(const QDBusMessage& m, const QString& name) {
    const ControlMemberInfo* info = FindProperty(name);
    if (!info)
        return m.createErrorReply(kUnknownProperty, QStringLiteral("No property %1").arg(name));
    // Properties.Get is declared to return "v", so the value is wrapped; bare, it would go out as
    // "i" or "d".
    return m.createReply(QVariant::fromValue(QDBusVariant(PropertyValue(*info))));
}

QDBusMessage AutomationServer::SetProperty(const QDBusMessage& m, const QString& name,
                                           const QVariant& value) {
    const ControlMemberInfo* info = FindProperty(name);
    if (!info)
        return m.createErrorReply(kUnknownProperty, QStringLiteral("No property %1").arg(name));
    const bool isDouble = info->type == ControlType::Double;
    const QMetaType wanted = isDouble ? QMetaType::fromType<double>() : QMetaType::fromType<int>();
    // The type must match exactly: an int32 sent to a double property is refused, not converted.
    if (value.metaType() != wanted)
        return m.createErrorReply(
            kInvalidArgs,
            QStringLiteral("Property %1 takes %2, not %3")
                .arg(name,
                     isDouble ? QStringLiteral("a double (d)") : QStringLiteral("an int32 (i)"),
                     QString::fromLatin1(value.metaType().name())));
    // Put takes a double for both types, which holds an int32 exactly. Whether the value is
    // acceptable is decided there, and its reason goes back to the caller.
    const ControlRefusal refusal = members_.Put(info->member, value.toDouble());
    if (refusal != ControlRefusal::None)
        return m.createErrorReply(kInvalidArgs, QStringLiteral("%1: %2; got %3")
                                                    .arg(name, QLatin1String(RefusalText(refusal)),
                                                         QString::number(value.toDouble())));
    return m.createReply();
}

}  // namespace temparix

/*
 * Answers D-Bus calls to one virtual object by hand. Each call enters at handleMessage, which
 * notes the sender as a client, lets Dispatch choose the answer by interface, member and
 * signature, and sends the reply if one is wanted. Clock members go through the engine and
 * Commands, while property members read or write the shared Settings. Announce must succeed before
 * calls can arrive, and it also creates the watcher that reports departed clients to ClientGone.
 * The static functions handle the activation file and need no instance.
 */
#include "inputs/automation.h"

#include <QDBusConnectionInterface>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cmath>
#include <limits>

namespace temparix {

namespace {

const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kIntrospectable = QStringLiteral("org.freedesktop.DBus.Introspectable");
const QString kInvalidArgs = QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs");
const QString kUnknownMethod = QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod");
const QString kUnknownProperty = QStringLiteral("org.freedesktop.DBus.Error.UnknownProperty");

// The properties of Temparix.IControl and their D-Bus types.
struct PropertyInfo {
    const char* name;
    char type;  // 'i' or 'd'
};
// FindProperty, AllProperties and the type check in SetProperty work from this table, but
// PropertyValue and SetProperty match the names again themselves. A new entry therefore needs its
// own branch in both.
constexpr PropertyInfo kPropertyInfo[] = {
    {"Stunde", 'i'},      {"Minute", 'i'},      {"Sekunde", 'd'},
    {"BlinkStunde", 'i'}, {"BlinkMinute", 'i'}, {"BlinkSekunde", 'd'},
    {"Blink", 'i'},       {"NullStop", 'i'},    {"Aktiv", 'i'}};

// The match is case-sensitive. The result points into the static table, so it stays valid and is
// not to be freed.
const PropertyInfo* FindProperty(const QString& name) {
    for (const PropertyInfo& p : kPropertyInfo)
        if (name == QLatin1String(p.name)) return &p;
    return nullptr;
}

QString IntrospectionXml() {
    QFile file(QStringLiteral(":/automation/Temparix.Control.xml"));
    if (!file.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(file.readAll());
}

// A seconds value splits into 32-bit whole seconds and hundredths only when it
// is a finite number whose whole part fits.
bool SplitSeconds(double x, int32_t& whole, int32_t& hundredths) {
    // NaN and infinities must go before the cast below, which is undefined for values an int32_t
    // cannot hold.
    if (!std::isfinite(x)) return false;
    const double w = std::trunc(x);
    // The truncated value is compared, so 2147483647.5 still passes, with 2147483647 as its whole
    // part.
    if (w < std::numeric_limits<int32_t>::min() || w > std::numeric_limits<int32_t>::max())
        return false;
    whole = static_cast<int32_t>(w);
    // Truncated, but not below the hundredths the caller wrote: 23.45 is
    // stored a hair under 23.45, and plain truncation made it 23.44.
    const double fraction = (x - w) * 100.0;
    // For 23.45 the fraction is about 44.99999999999993; adding 0.000001 lifts it over 45 before
    // truncation. copysign pushes negative values away from zero too, so -1.5 gives -1 and -50.
    hundredths = static_cast<int32_t>(std::trunc(fraction + std::copysign(1e-6, fraction)));
    return true;
}

}  // namespace

// Only references are kept, so all six objects must outlive the server.
AutomationServer::AutomationServer(Settings& settings, ClockEngine& engine, Commands& commands,
                                   TimerService& timers, EventLog& log, AutomationHost& host)
    : settings_(settings),
      engine_(engine),
      commands_(commands),
      timers_(timers),
      log_(log),
      host_(host) {}

AutomationServer::~AutomationServer() {
    // Set only at the end of a successful Announce, so a server that never got the name leaves the
    // bus alone.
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
    // The object goes up before the name is taken, so whoever sees the name appear finds the
    // object already there.
    if (!bus.registerVirtualObject(QString::fromLatin1(kObjectPath), this)) {
        if (why) *why = QStringLiteral("the object path is taken");
        return false;
    }
    // DontQueueService makes a taken name fail at once instead of waiting in line for it;
    // DontAllowReplacement keeps a later instance from taking it over.
    const auto reply = bus.interface()->registerService(
        QString::fromLatin1(kServiceName), QDBusConnectionInterface::DontQueueService,
        QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid() || reply.value() != QDBusConnectionInterface::ServiceRegistered) {
        // Undoes the first step, so a failed announcement leaves nothing registered.
        bus.unregisterObject(QString::fromLatin1(kObjectPath));
        if (why)
            *why = QStringLiteral("the name %1 is held by another instance")
                       .arg(QString::fromLatin1(kServiceName));
        return false;
    }
    bus_ = bus;
    announced_ = true;
    // The watch list starts empty; NoteClient adds each client's name. The server is the parent
    // and deletes the watcher.
    watcher_ =
        new QDBusServiceWatcher(QString(), bus_, QDBusServiceWatcher::WatchForUnregistration, this);
    connect(watcher_, &QDBusServiceWatcher::serviceUnregistered, this,
            [this](const QString& name) { ClientGone(name); });
    return true;
}

QString AutomationServer::ServiceFilePath() {
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    // An unset variable gives an empty string, which fails this test just as a relative path does;
    // both fall back to the home folder.
    if (!base.startsWith(QLatin1Char('/')))
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return base + QStringLiteral("/dbus-1/services/Temparix.Control.service");
}

bool AutomationServer::RegisterServer(const QString& programPath) {
    // The bus reads Exec like a shell: quote the path so blanks survive.
    QString quoted = programPath;
    // The backslash must come first. The path a$b becomes a\$b; with the dollar sign handled
    // earlier, its new backslash would itself be doubled.
    for (const char* special : {"\\", "\"", "$", "`"})
        quoted.replace(QLatin1String(special), QLatin1Char('\\') + QLatin1String(special));
    const QString text = QStringLiteral("[D-BUS Service]\nName=Temparix.Control\nExec=\"") +
                         quoted + QStringLiteral("\" -Automation\n");
    const QString path = ServiceFilePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QSaveFile writes to a temporary file and replaces the target only in commit, so a failed
    // write keeps the previous activation file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(text.toUtf8());
    // Also reports an error from the write above, which is why that result is not looked at.
    return file.commit();
}

bool AutomationServer::UnregisterServer() {
    // remove also fails when there is no file; the second test counts that as success, so
    // unregistering twice is fine.
    return QFile::remove(ServiceFilePath()) || !QFile::exists(ServiceFilePath());
}

QString AutomationServer::introspect(const QString&) const {
    // The interfaces of the checked-in description, without its <node> wrapper.
    const QString xml = IntrospectionXml();
    // The cut runs from the program's own interface to the first standard one, so its interfaces
    // must stand ahead of the standard ones in the description.
    const qsizetype from = xml.indexOf(QStringLiteral("<interface name=\"Temparix.IControl\""));
    const qsizetype to = xml.indexOf(QStringLiteral("<interface name=\"org.freedesktop"));
    // A missing end mark is -1 and thus below any valid start, so one comparison covers that case
    // as well.
    return from < 0 || to < from ? QString() : xml.mid(from, to - from);
}

void AutomationServer::NoteClient(const QString& name) {
    // Only the first message of a client gets past here, so later calls cost no extra round trip
    // to the bus.
    if (name.isEmpty() || clients_.contains(name)) return;
    clients_.insert(name);
    if (!watcher_) return;
    // The watch must start before the bus is asked. The other way round, a client leaving between
    // the two steps would be missed.
    watcher_->addWatchedService(name);
    // A client that left before the watch began would otherwise count for ever.
    if (!bus_.interface()->isServiceRegistered(name).value()) ClientGone(name);
}

void AutomationServer::ClientGone(const QString& name) {
    // The watcher and the check in NoteClient may both report the same departure; the second finds
    // nothing to remove and cannot fire the callback again.
    if (!clients_.remove(name)) return;
    if (watcher_) watcher_->removeWatchedService(name);
    // Runs after the set is updated, so clientCount() is already 0 in the callback. It can be
    // reached from NoteClient before Dispatch has run, so the callback must not destroy the
    // server.
    if (clients_.isEmpty() && onLastClientGone) onLastClientGone();
}

bool AutomationServer::handleMessage(const QDBusMessage& message,
                                     const QDBusConnection& connection) {
    // False tells Qt that the message was not handled here.
    if (message.type() != QDBusMessage::MethodCallMessage) return false;
    // Counted before dispatch, so even a call that ends in an error makes its sender a client.
    NoteClient(message.service());
    QDBusMessage reply = Dispatch(message);
    // The call has been carried out by now; a caller that wants no answer only suppresses the
    // reply.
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
    // D-Bus lets a caller leave out the interface. The member name alone then decides, in the
    // order of the blocks below.
    auto is = [&](const QString& wanted) { return iface.isEmpty() || iface == wanted; };
    // Properties calls name their interface first: only ours has properties.
    auto otherInterface = [&] {
        // An empty interface name is taken as ours.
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
        // The signature check comes before any args[n], here and below, because it guarantees the
        // number and types of the arguments.
        if (signature != QLatin1String("ss")) return wrongArgs("ss");
        if (otherInterface()) return noSuchProperty();
        return GetProperty(m, args[1].toString());
    }
    if (is(kProperties) && member == QLatin1String("GetAll")) {
        if (signature != QLatin1String("s")) return wrongArgs("s");
        // A foreign interface yields an empty map here, whereas Get and Set answer with an
        // unknown-property error.
        if (otherInterface()) return m.createReply(QVariant::fromValue(QVariantMap()));
        return m.createReply(QVariant::fromValue(AllProperties()));
    }
    if (is(kProperties) && member == QLatin1String("Set")) {
        if (signature != QLatin1String("ssv")) return wrongArgs("ssv");
        if (otherInterface()) return noSuchProperty();
        // The value arrives wrapped in a QDBusVariant; it is unwrapped so that SetProperty can
        // check the inner type.
        return SetProperty(m, args[1].toString(), args[2].value<QDBusVariant>().variant());
    }

    // Read before any command acts, so StartStop, Start and Stop return the earlier state: Start
    // on a halted clock answers 0, on a running one 1.
    const bool running = engine_.state().running;
    if (is(QLatin1String(kControlInterface))) {
        if (member == QLatin1String("StartStop")) {
            if (signature != QLatin1String("i")) return wrongArgs("i");
            const int upDown = args[0].toInt();
            log_.LogEvent("OLE Start/Stop UpDown=%d", upDown);
            // Only 2 selects counting down; 0, 1 or any other number counts up.
            engine_.SetCountUp(upDown != 2);
            commands_.StartStop();
            return m.createReply(static_cast<int32_t>(running ? 1 : 0));
        }
        if (member == QLatin1String("Start")) {
            if (signature != QLatin1String("i")) return wrongArgs("i");
            log_.LogEvent("OLE Start");
            // On a running clock Start changes neither the direction nor the run.
            if (!running) {
                engine_.SetCountUp(args[0].toInt() != 2);
                commands_.StartStop();
            }
            return m.createReply(static_cast<int32_t>(running ? 1 : 0));
        }
        if (member == QLatin1String("Stop")) {
            if (!signature.isEmpty()) return wrongArgs("");
            log_.LogEvent("OLE Stop");
            // The same command serves for starting, so without this test Stop would set a halted
            // clock going.
            if (running) commands_.StartStop();
            return m.createReply(static_cast<int32_t>(running ? 1 : 0));
        }
        if (member == QLatin1String("Zwischenzeit")) {
            if (!signature.isEmpty()) return wrongArgs("");
            log_.LogEvent("OLE Interim");
            commands_.TakeLap(false);
            return m.createReply();
        }
    }
    if (is(QLatin1String(kWindowInterface))) {
        if (member == QLatin1String("Restore")) {
            if (!signature.isEmpty()) return wrongArgs("");
            host_.RestoreFromOutside();
            return m.createReply();
        }
        if (member == QLatin1String("Position")) {
            if (signature != QLatin1String("i")) return wrongArgs("i");
            return m.createReply(static_cast<int32_t>(host_.PositionQuery(args[0].toInt())));
        }
    }
    return m.createErrorReply(
        kUnknownMethod,
        QStringLiteral("No method %1 with signature (%2) in interface %3 of %4")
            .arg(member, signature, iface.isEmpty() ? QStringLiteral("(any)") : iface,
                 QString::fromLatin1(kObjectPath)));
}

QVariant AutomationServer::PropertyValue(const QString& name) {
    // Stunde, Minute and Sekunde read the engine's rendered time, but SetProperty writes them to
    // the presets, so a value read back may differ from the one just set.
    const TimeParts shown = SplitDisplayTime(engine_.renderedSeconds());
    if (name == QLatin1String("Stunde")) return static_cast<int32_t>(shown.hours);
    if (name == QLatin1String("Minute")) return static_cast<int32_t>(shown.minutes);
    // 7 seconds and 250 milliseconds give 7.25.
    if (name == QLatin1String("Sekunde")) return shown.seconds + shown.milliseconds * 0.001;
    if (name == QLatin1String("BlinkStunde")) return settings_.blinkHours;
    if (name == QLatin1String("BlinkMinute")) return settings_.blinkMinutes;
    if (name == QLatin1String("BlinkSekunde"))
        return settings_.blinkSeconds + settings_.blinkHundredths * 0.01;
    // The type inside the QVariant becomes the D-Bus type, so flags go out as int32 0 or 1; a
    // plain bool would be sent as a boolean.
    if (name == QLatin1String("Blink")) return static_cast<int32_t>(settings_.blinkAtTime ? 1 : 0);
    if (name == QLatin1String("NullStop"))
        return static_cast<int32_t>(settings_.stopAtTime ? 1 : 0);
    if (name == QLatin1String("Aktiv"))
        return static_cast<int32_t>(timers_.isEnabled(TimerId::Tick) ? 1 : 0);
    return QVariant();
}

QVariantMap AutomationServer::AllProperties() {
    QVariantMap all;
    for (const PropertyInfo& p : kPropertyInfo)
        all.insert(QLatin1String(p.name), PropertyValue(QLatin1String(p.name)));
    return all;
}

QDBusMessage AutomationServer::GetProperty(const QDBusMessage& m, const QString& name) {
    // PropertyValue returns an invalid QVariant for an unknown name, which cannot be sent, so the
    // name is checked first.
    if (!FindProperty(name))
        return m.createErrorReply(kUnknownProperty, QStringLiteral("No property %1").arg(name));
    // The standard Get returns a variant, hence the QDBusVariant around the value.
    return m.createReply(QVariant::fromValue(QDBusVariant(PropertyValue(name))));
}

// The field is stored before the reset, so ResetClock already finds the new preset in the
// settings.
void AutomationServer::SetPreset(int32_t& field, int32_t value, const char* logLine) {
    log_.LogEvent("%s", logLine);
    field = value;
    commands_.ResetClock(false);
}

QDBusMessage AutomationServer::SetProperty(const QDBusMessage& m, const QString& name,
                                           const QVariant& value) {
    const PropertyInfo* info = FindProperty(name);
    if (!info)
        return m.createErrorReply(kUnknownProperty, QStringLiteral("No property %1").arg(name));
    const QMetaType wanted =
        info->type == 'i' ? QMetaType::fromType<int>() : QMetaType::fromType<double>();
    // The type must match exactly, with no conversion: a double 5.0 for Stunde is refused, and so
    // is an int 5 for Sekunde.
    if (value.metaType() != wanted)
        return m.createErrorReply(kInvalidArgs,
                                  QStringLiteral("Property %1 takes %2, not %3")
                                      .arg(name,
                                           info->type == 'i' ? QStringLiteral("an int32 (i)")
                                                             : QStringLiteral("a double (d)"),
                                           QString::fromLatin1(value.metaType().name())));
    if (info->type == 'd') {
        int32_t whole = 0, hundredths = 0;
        // Splits into locals, so a refused value leaves the settings as they were.
        if (!SplitSeconds(value.toDouble(), whole, hundredths))
            return m.createErrorReply(
                kInvalidArgs,
                QStringLiteral("%1 must be a finite number of seconds whose whole part fits in 32 "
                               "bits; got %2")
                    .arg(name, QString::number(value.toDouble())));
        // 23.45 is stored as 23 and 45. Both fields are set before the single reset, which
        // SetPreset, writing one field, could not do.
        if (name == QLatin1String("Sekunde")) {
            log_.LogEvent("OLE Set second");
            settings_.presetSeconds = whole;
            settings_.presetHundredths = hundredths;
            commands_.ResetClock(false);
        } else {
            // Takes every double property other than Sekunde, which in the table is BlinkSekunde
            // alone. The blink and stop settings change without resetting the clock.
            settings_.blinkSeconds = whole;
            settings_.blinkHundredths = hundredths;
        }
        return m.createReply();
    }
    const int32_t v = value.toInt();
    if (name == QLatin1String("Stunde")) SetPreset(settings_.presetHours, v, "OLE Set hour");
    if (name == QLatin1String("Minute")) SetPreset(settings_.presetMinutes, v, "OLE Set minute");
    if (name == QLatin1String("BlinkStunde")) settings_.blinkHours = v;
    if (name == QLatin1String("BlinkMinute")) settings_.blinkMinutes = v;
    // Any nonzero number switches it on, so a 5 written here reads back as 1.
    if (name == QLatin1String("Blink")) settings_.blinkAtTime = v != 0;
    if (name == QLatin1String("NullStop")) settings_.stopAtTime = v != 0;
    // "Aktiv" is accepted and ignored.
    return m.createReply();
}

}  // namespace temparix

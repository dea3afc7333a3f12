// Hotkeys on Wayland: no client sees the keys meant for another, so the
// desktop binds them for us through the desktop portal's GlobalShortcuts
// interface. The user approves them there once; the desktop may assign other
// keys than the ones asked for, and says which.
//
// Every change binds anew in a fresh portal session (the old one is closed):
// the interface has no way to take one shortcut back, and a session bound
// once is what a portal that lets a session bind only once accepts too.

#include <xkbcommon/xkbcommon.h>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QObject>
#include <QSet>
#include <QTimer>
#include <map>
#include <set>

#include "inputs/hotkeybackends.h"
#include "inputs/hotkeytext.h"
#include "inputs/x11keysyms.h"

namespace temparix {

struct PortalShortcut {
    QString id;
    QVariantMap properties;
};

QDBusArgument& operator<<(QDBusArgument& arg, const PortalShortcut& s) {
    arg.beginStructure();
    arg << s.id << s.properties;
    arg.endStructure();
    return arg;
}

const QDBusArgument& operator>>(const QDBusArgument& arg, PortalShortcut& s) {
    arg.beginStructure();
    arg >> s.id >> s.properties;
    arg.endStructure();
    return arg;
}

}  // namespace temparix

Q_DECLARE_METATYPE(temparix::PortalShortcut)

namespace temparix {
namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
const QString kRequest = QStringLiteral("org.freedesktop.portal.Request");
const QString kSession = QStringLiteral("org.freedesktop.portal.Session");
constexpr int kCallTimeoutMs = 10000;

// The five functions, in the order their identifiers are made (the
// identifier is the index plus one), with the ids desktop settings and
// other tools know them by and the description the desktop shows.
struct Function {
    const char* name;
    const char* shortcut;
    const char* description;
};
constexpr Function kFunctions[5] = {
    {"WatchStartStop", "startstop", "Temparix: Start/Stop"},
    {"WatchReset", "reset", "Temparix: Reset"},
    {"WatchTransparent", "transparency", "Temparix: Transparent on/off"},
    {"WatchZwischenzeit", "lap", "Temparix: Lap"},
    {"WatchZeit", "copy", "Temparix: Copy the time"},
};

class PortalHotkeys final : public QObject, public HotkeyBackend {
    Q_OBJECT

  public:
    PortalHotkeys() : bus_(QDBusConnection::sessionBus()) {
        qDBusRegisterMetaType<PortalShortcut>();
        qDBusRegisterMetaType<QList<PortalShortcut>>();
        if (!bus_.isConnected()) {
            Missing(HotkeyReason::Problem::NoSessionBus);
            return;
        }
        // The request and session objects carry the caller's unique name.
        sender_ = bus_.baseService().mid(1).replace(QLatin1Char('.'), QLatin1Char('_'));
        bus_.connect(kService, kPath, kInterface, QStringLiteral("Activated"), this,
                     SLOT(OnActivated(QDBusMessage)));
        // The user gave a function another key in the desktop's own settings.
        bus_.connect(kService, kPath, kInterface, QStringLiteral("ShortcutsChanged"), this,
                     SLOT(OnShortcutsChanged(QDBusMessage)));
        // The portal may be started by the bus for this call: asked without
        // waiting, the program starts meanwhile; binds wait for the answer.
        QDBusMessage get = QDBusMessage::createMethodCall(
            kService, kPath, QStringLiteral("org.freedesktop.DBus.Properties"),
            QStringLiteral("Get"));
        get << kInterface << QStringLiteral("version");
        auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(get, kCallTimeoutMs), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this,
                [this](QDBusPendingCallWatcher* w) {
                    w->deleteLater();
                    const QDBusMessage reply = w->reply();
                    if (reply.type() == QDBusMessage::ErrorMessage) {
                        const QString name = reply.errorName();
                        if (name == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown") ||
                            name == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner"))
                            Missing(HotkeyReason::Problem::NoPortal);
                        else if (name == QLatin1String("org.freedesktop.DBus.Error.NoReply") ||
                                 name == QLatin1String("org.freedesktop.DBus.Error.Timeout"))
                            Missing(HotkeyReason::Problem::PortalSilent);
                        // The bus could not start it: not a portal without the interface.
                        else if (name.startsWith(QLatin1String("org.freedesktop.DBus.Error.Spawn")))
                            Missing(HotkeyReason::Problem::PortalNotStarted);
                        else  // said without the bus's error names
                            Missing(HotkeyReason::Problem::NoGlobalShortcuts);
                        return;
                    }
                    probed_ = true;
                    Bind();
                });
    }

    ~PortalHotkeys() override { CloseSession(); }

    HotkeyReason unavailable() const override { return missing_; }
    std::string cannotInject() const override {
        return "Wayland lets no program send keys to another";
    }

    uint32_t Identifier(const char* name, int& error) override {
        for (int i = 0; i < 5; ++i)
            if (qstrcmp(name, kFunctions[i].name) == 0) return static_cast<uint32_t>(i + 1);
        error = 1;
        return 0;
    }

    int Register(uint32_t id, int32_t key, int32_t modifiers) override {
        if (id < 1 || id > 5) return 1;
        const std::string trigger = PortalTrigger(key, modifiers);
        if (trigger.empty()) return 2;  // no key carries the code
        wanted_[id] = QString::fromStdString(trigger);
        BindSoon();
        return 0;
    }

    void Unregister(uint32_t id) override {
        if (wanted_.erase(id)) BindSoon();
    }

    std::vector<int> SendKeyEvents(const std::vector<KeyEvent>& events) override {
        return std::vector<int>(events.size(), 1);
    }
    void ReleaseKeyboard() override {}

    HotkeyStatus status() const override { return status_; }
    std::string assigned(uint32_t id) const override {
        auto it = assigned_.find(id);
        return it == assigned_.end() ? std::string() : it->second.toStdString();
    }
    HotkeyReason refused() const override { return refused_; }

  private slots:
    // Activated(o session_handle, s shortcut_id, t timestamp, a{sv} options)
    void OnActivated(const QDBusMessage& message) {
        const QVariantList args = message.arguments();
        if (args.size() < 2 || session_.isEmpty()) return;
        if (args[0].value<QDBusObjectPath>().path() != session_) return;  // not our session's
        const QString shortcut = args[1].toString();
        for (int i = 0; i < 5; ++i)
            if (shortcut == QLatin1String(kFunctions[i].shortcut)) {
                const auto id = static_cast<uint32_t>(i + 1);
                if (wanted_.count(id) && onPressed) onPressed(id);
            }
    }

    // ShortcutsChanged(o session_handle, a(sa{sv}) shortcuts)
    void OnShortcutsChanged(const QDBusMessage& message) {
        const QVariantList args = message.arguments();
        if (args.size() < 2 || session_.isEmpty() || !bindRequest_.isEmpty()) return;
        if (args[0].value<QDBusObjectPath>().path() != session_) return;
        TakeAssignments(args[1]);
        Answer(status_);
    }

    void OnResponse(uint code, const QVariantMap& results, const QDBusMessage& message) {
        const QString path = message.path();
        bus_.disconnect(kService, path, kRequest, QStringLiteral("Response"), this,
                        SLOT(OnResponse(uint, QVariantMap, QDBusMessage)));
        if (staleRequests_.remove(path)) {
            // A session asked for before the keys changed again: not left open.
            if (code == 0) Close(SessionHandle(results));
            return;
        }
        if (path == sessionRequest_) {
            sessionRequest_.clear();
            if (code != 0) return Refuse({HotkeyReason::Problem::NoSession, code});
            session_ = SessionHandle(results);
            if (session_.isEmpty()) return Refuse({HotkeyReason::Problem::NoSessionHandle});
            SendBind();
        } else if (path == bindRequest_) {
            bindRequest_.clear();
            if (code != 0) return Refuse({HotkeyReason::Problem::Answer, code});
            TakeAssignments(results.value(QStringLiteral("shortcuts")));
            // A desktop that bound the keys with the session answers the bind
            // with fewer: it is asked what the session holds.
            if (listed_.size() < asked_.size()) return SendList();
            TakeBound();
        } else if (path == listRequest_) {
            listRequest_.clear();
            if (code != 0) return Refuse({HotkeyReason::Problem::Answer, code});
            TakeAssignments(results.value(QStringLiteral("shortcuts")));
            TakeBound();
        }
    }

  private:
    void SendList() {
        const QString token = QStringLiteral("temparix%1l").arg(generation_);
        listRequest_ = ExpectResponse(token);
        Call(QStringLiteral("ListShortcuts"),
             {QVariant::fromValue(QDBusObjectPath(session_)),
              QVariantMap{{QStringLiteral("handle_token"), token}}},
             &listRequest_);
    }

    // The keys the desktop named are in force; one asked for and not named is not.
    void TakeBound() {
        QStringList missing;
        for (const auto& [id, trigger] : asked_)
            if (!listed_.count(id)) missing << QString::fromUtf8(kFunctions[id - 1].description);
        if (!missing.isEmpty())
            return Refuse({HotkeyReason::Problem::BoundNone, 0,
                           missing.join(QStringLiteral(", ")).toStdString()});
        bound_ = asked_;
        refused_ = {};
        Answer(HotkeyStatus::InForce);
    }

    void Missing(HotkeyReason::Problem problem) {
        missing_ = {problem};
        Answer(HotkeyStatus::NoPortal);
    }

    void Refuse(const HotkeyReason& why) {
        refused_ = why;
        assigned_.clear();
        Answer(HotkeyStatus::Refused);
    }

    void Answer(HotkeyStatus status) {
        status_ = status;
        if (onAnswer) onAnswer();
    }

    void BindSoon() {
        // The five registrations of a start, or a page's change, make one bind.
        if (bindPosted_) return;
        bindPosted_ = true;
        QTimer::singleShot(0, this, [this] {
            bindPosted_ = false;
            Bind();
        });
    }

    void Bind() {
        if (!probed_ || !missing_.empty()) return;
        // A desktop may ask the user at every bind: the same keys are not asked for again.
        const bool asking =
            !sessionRequest_.isEmpty() || !bindRequest_.isEmpty() || !listRequest_.isEmpty();
        if (wanted_ == (asking ? asked_ : bound_) && (asking || !session_.isEmpty())) return;
        CloseSession();
        bound_.clear();
        asked_ = wanted_;
        assigned_.clear();
        if (wanted_.empty()) {
            if (status_ != HotkeyStatus::InForce) Answer(HotkeyStatus::InForce);
            return;
        }
        status_ = HotkeyStatus::Asking;
        ++generation_;
        const QString token = QStringLiteral("temparix%1").arg(generation_);
        sessionRequest_ = ExpectResponse(token);
        // The shortcuts go with the session too: a desktop's portal (KDE's of
        // Debian 12) takes them only from there, and binds nothing later.
        QVariantMap options{{QStringLiteral("handle_token"), token},
                            {QStringLiteral("session_handle_token"), token},
                            {QStringLiteral("shortcuts"), QVariant::fromValue(Wanted())}};
        Call(QStringLiteral("CreateSession"), {options}, &sessionRequest_);
    }

    QList<PortalShortcut> Wanted() const {
        QList<PortalShortcut> shortcuts;
        for (const auto& [id, trigger] : wanted_) {
            const Function& f = kFunctions[id - 1];
            shortcuts.append({QLatin1String(f.shortcut),
                              {{QStringLiteral("description"), QString::fromUtf8(f.description)},
                               {QStringLiteral("preferred_trigger"), trigger}}});
        }
        return shortcuts;
    }

    void SendBind() {
        const QList<PortalShortcut> shortcuts = Wanted();
        const QString token = QStringLiteral("temparix%1b").arg(generation_);
        bindRequest_ = ExpectResponse(token);
        const QVariantMap options{{QStringLiteral("handle_token"), token}};
        Call(QStringLiteral("BindShortcuts"),
             {QVariant::fromValue(QDBusObjectPath(session_)), QVariant::fromValue(shortcuts),
              QString(), options},
             &bindRequest_);
    }

    // Subscribes to the answer of the request a call with this token makes,
    // before the call, so that no answer can come first.
    QString ExpectResponse(const QString& token) {
        const QString path =
            QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender_, token);
        bus_.connect(kService, path, kRequest, QStringLiteral("Response"), this,
                     SLOT(OnResponse(uint, QVariantMap, QDBusMessage)));
        return path;
    }

    // A call whose reply names the request object; an older portal may name
    // another path than the one expected, and its answer comes there.
    void Call(const QString& method, const QVariantList& arguments, QString* request) {
        QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
        call.setArguments(arguments);
        const int generation = generation_;
        auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call, kCallTimeoutMs), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this,
                [this, request, method, generation](QDBusPendingCallWatcher* w) {
                    w->deleteLater();
                    if (generation != generation_) return;
                    const QDBusMessage reply = w->reply();
                    if (reply.type() == QDBusMessage::ErrorMessage) {
                        request->clear();
                        return Refuse({HotkeyReason::Problem::CallFailed, 0, method.toStdString(),
                                       reply.errorMessage().toStdString()});
                    }
                    const QString path = reply.arguments().value(0).value<QDBusObjectPath>().path();
                    if (!path.isEmpty() && path != *request) {
                        bus_.disconnect(kService, *request, kRequest, QStringLiteral("Response"),
                                        this, SLOT(OnResponse(uint, QVariantMap, QDBusMessage)));
                        *request = path;
                        bus_.connect(kService, path, kRequest, QStringLiteral("Response"), this,
                                     SLOT(OnResponse(uint, QVariantMap, QDBusMessage)));
                    }
                });
    }

    void TakeAssignments(const QVariant& value) {
        assigned_.clear();
        listed_.clear();
        if (!value.canConvert<QDBusArgument>()) return;
        const QDBusArgument arg = value.value<QDBusArgument>();
        QList<PortalShortcut> shortcuts;
        arg >> shortcuts;
        for (const PortalShortcut& s : shortcuts)
            for (int i = 0; i < 5; ++i)
                if (s.id == QLatin1String(kFunctions[i].shortcut)) {
                    const auto id = static_cast<uint32_t>(i + 1);
                    listed_.insert(id);
                    assigned_[id] =
                        s.properties.value(QStringLiteral("trigger_description")).toString();
                }
    }

    void CloseSession() {
        // The session still being made is closed when it comes.
        if (!sessionRequest_.isEmpty()) staleRequests_.insert(sessionRequest_);
        sessionRequest_.clear();
        if (!bindRequest_.isEmpty())
            bus_.disconnect(kService, bindRequest_, kRequest, QStringLiteral("Response"), this,
                            SLOT(OnResponse(uint, QVariantMap, QDBusMessage)));
        bindRequest_.clear();
        if (!listRequest_.isEmpty())
            bus_.disconnect(kService, listRequest_, kRequest, QStringLiteral("Response"), this,
                            SLOT(OnResponse(uint, QVariantMap, QDBusMessage)));
        listRequest_.clear();
        Close(session_);
        session_.clear();
    }

    void Close(const QString& session) {
        if (!session.isEmpty())
            bus_.send(QDBusMessage::createMethodCall(kService, session, kSession,
                                                     QStringLiteral("Close")));
    }

    static QString SessionHandle(const QVariantMap& results) {
        const QVariant handle = results.value(QStringLiteral("session_handle"));
        // A string by the interface, an object path from some portals.
        return handle.userType() == qMetaTypeId<QDBusObjectPath>()
                   ? handle.value<QDBusObjectPath>().path()
                   : handle.toString();
    }

    QDBusConnection bus_;
    QString sender_;
    HotkeyReason missing_;
    HotkeyReason refused_;
    QString listRequest_;
    std::set<uint32_t> listed_;  // the ids the desktop's last answer named
    bool probed_ = false;
    bool bindPosted_ = false;
    int generation_ = 0;
    HotkeyStatus status_ = HotkeyStatus::Asking;
    std::map<uint32_t, QString> wanted_;    // id -> preferred trigger
    std::map<uint32_t, QString> asked_;     // what the bind under way asks for
    std::map<uint32_t, QString> bound_;     // what the session holds
    std::map<uint32_t, QString> assigned_;  // id -> the desktop's description of its trigger
    QSet<QString> staleRequests_;
    QString session_;
    QString sessionRequest_;
    QString bindRequest_;
};

}  // namespace

std::string PortalTrigger(int32_t key, int32_t modifiers) {
    const uint32_t keysym = KeysymOfVirtualKey(key);
    if (keysym == 0) return {};
    char name[64];
    if (xkb_keysym_get_name(keysym, name, sizeof name) <= 0) return {};
    std::string trigger;
    if (modifiers & kModControl) trigger += "CTRL+";
    if (modifiers & kModAlt) trigger += "ALT+";
    if (modifiers & kModShift) trigger += "SHIFT+";
    return trigger + name;
}

std::unique_ptr<HotkeyBackend> MakePortalHotkeys() {
    return std::make_unique<PortalHotkeys>();
}

}  // namespace temparix

#include "hotkeys_portal.moc"

/*
 * Opens a program or document by its path and asks the login manager over the system D-Bus to
 * power off. RunProgram settles what the path names, then starts it detached or hands it to the
 * openInDesktop hook; its failures end in one log line and one translated box. PowerOff sends its
 * request and returns, and a refusal comes back later through the event loop, is turned into an
 * errno-style code and goes to the log and the information box.
 */
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QFileInfo>
#include <QObject>
#include <QProcess>
#include <QStandardPaths>
#include <cerrno>
#include <cstdio>

#include "outputs/systemactions.h"

namespace temparix {

namespace {

// The errno-style code a refused power-off is reported with.
int CodeOfBusError(const QString& name) {
    // Names are matched by their ending, so the prefix does not matter:
    // org.freedesktop.DBus.Error.AccessDenied gives EACCES. The first group that matches decides,
    // and a name that fits none becomes EIO.
    if (name.endsWith(QLatin1String(".AccessDenied")) ||
        name.endsWith(QLatin1String(".InteractiveAuthorizationRequired")) ||
        name.endsWith(QLatin1String(".AuthFailed")) ||
        name.startsWith(QLatin1String("org.freedesktop.PolicyKit1.")))
        return EACCES;
    if (name.contains(QLatin1String("Inhibit")) || name.endsWith(QLatin1String("InProgress")))
        return EBUSY;
    if (name.endsWith(QLatin1String(".NoReply")) || name.endsWith(QLatin1String(".Timeout")) ||
        name.endsWith(QLatin1String(".TimedOut")))
        return ETIMEDOUT;
    if (name.endsWith(QLatin1String(".ServiceUnknown")) ||
        name.endsWith(QLatin1String(".NameHasNoOwner")) ||
        name.endsWith(QLatin1String(".UnknownMethod")) ||
        name.endsWith(QLatin1String(".UnknownObject")) ||
        name.endsWith(QLatin1String(".UnknownInterface")) ||
        name.endsWith(QLatin1String(".Disconnected")) || name.endsWith(QLatin1String(".NoServer")))
        return ENOENT;
    return EIO;
}

std::string Printf(const char* format, const std::string& text) {
    char line[1024];
    // Text that does not fit is cut to 1023 characters plus the closing null.
    std::snprintf(line, sizeof line, format, text.c_str());
    return line;
}

}  // namespace

SystemActions::SystemActions(Hooks hooks)
    : hooks_(std::move(hooks)), replies_(std::make_unique<QObject>()) {}

SystemActions::~SystemActions() = default;

void SystemActions::RunProgram(const std::string& path) {
    hooks_.log(Printf("RunProgram(%s)", path));
    const QString given = QString::fromStdString(path);
    // Like a shell would, a bare name is a program on the PATH; unlike a
    // shell, nothing else about the text means anything.
    const QString found =
        given.contains(QLatin1Char('/')) ? given : QStandardPaths::findExecutable(given);
    const QFileInfo file(found.isEmpty() ? given : found);
    std::string failure;
    // A bare name that is not on the PATH leaves found empty and fails here, even if a document of
    // that name lies in the current folder.
    if (found.isEmpty() || !file.exists()) {
        failure = "no such file or folder";
    } else if (file.isFile() && file.isExecutable()) {
        // Folders usually carry execute permission too; the isFile test is what sends them to the
        // desktop instead of here.
        QProcess process;
        process.setProgram(file.absoluteFilePath());
        process.setArguments({});
        process.setStandardInputFile(QProcess::nullDevice());
        // The detached child outlives the local QProcess, so only a failure to start is noticed,
        // not how the program ends.
        if (!process.startDetached()) failure = process.errorString().toStdString();
    } else if (!hooks_.openInDesktop(file.absoluteFilePath().toStdString())) {
        failure = "no program of the desktop opens it";
    }
    if (failure.empty()) return;
    hooks_.log(Printf("RunProgram: %s", failure));
    hooks_.showError(hooks_.inLanguage(QT_TRANSLATE_NOOP("Keys", "T3")));
}

void SystemActions::PowerOff() {
    hooks_.log("ShutDownWindows()");
    // Nothing to enable first: on this system the request itself is checked,
    // by the login manager and its policy.
    QDBusConnection bus = QDBusConnection::systemBus();
    // Without a bus the refusal is reported at once, before PowerOff returns, and not from the
    // event loop.
    if (!bus.isConnected()) {
        const QString why = bus.lastError().message();
        return ShutdownRefused(ENOENT,
                               why.isEmpty() ? std::string("no system bus") : why.toStdString());
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PowerOff"));
    call << true;  // interactive: the policy may ask the user
    call.setInteractiveAuthorizationAllowed(true);
    // As a child of replies_ and the context of its own connection, the watcher goes with this
    // object, so the lambda cannot run on a destroyed one.
    auto* watcher =
        new QDBusPendingCallWatcher(bus.asyncCall(call, kPowerOffTimeoutMs), replies_.get());
    QObject::connect(
        watcher, &QDBusPendingCallWatcher::finished, watcher, [this](QDBusPendingCallWatcher* w) {
            // The watcher is still emitting its signal here, so it may only be deleted once
            // control is back in the event loop.
            w->deleteLater();
            if (!w->isError()) return;
            const QDBusError error = w->error();
            ShutdownRefused(CodeOfBusError(error.name()),
                            (error.name() + QLatin1String(": ") + error.message()).toStdString());
        });
}

void SystemActions::ShutdownRefused(int code, const std::string& why) {
    hooks_.log(Printf("PowerOff: %s", why));
    char text[64];
    // A refusal for lack of rights carries EACCES, 13 on Linux, and reads "Error 13 in
    // ExitWindowsEx"; the reason in words goes to the log only.
    std::snprintf(text, sizeof text, "Error %d in ExitWindowsEx", code);
    hooks_.showInfo(text);
}

}  // namespace temparix

/*
 * Fetches one line of text over HTTP and turns it into a version or a reason for failure, without
 * blocking. CheckForUpdate creates an Exchange, whose reply and timer signals lead to Answered or
 * Fail; both drop the reply, then hand a result to UpdateCheck::Finish. Finish lets go of the
 * Exchange at once but calls the hooks from the event loop, so the thread needs a running one.
 * While exchange_ is set, a second start is ignored. A bad address is reported straight from
 * CheckForUpdate, with no busy signal.
 */
#include <QByteArray>
#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include "outputs/updatecheck.h"

namespace temparix {

namespace {
// The reasons a box gives, in the program's language.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(temparix::UpdateCheck)
};

// What went wrong on the way, said for the user; the log keeps the network
// library's own words, which are English and sometimes a chain of them.
QString ReasonFor(const QNetworkReply& reply) {
    const QString host = reply.url().host();
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    switch (reply.error()) {
        case QNetworkReply::ConnectionRefusedError:
            return Texts::tr("%1 nimmt keine Verbindung an").arg(host);
        case QNetworkReply::HostNotFoundError:
            return Texts::tr("den Server %1 gibt es nicht").arg(host);
        case QNetworkReply::RemoteHostClosedError:
            return Texts::tr("%1 hat die Verbindung beendet").arg(host);
        case QNetworkReply::TooManyRedirectsError:
        case QNetworkReply::InsecureRedirectError:
            return Texts::tr("zu viele Umleitungen");
        case QNetworkReply::SslHandshakeFailedError:
            return Texts::tr(
                       "keine sichere Verbindung zu %1 (das Zertifikat wurde nicht angenommen)")
                .arg(host);
        case QNetworkReply::TemporaryNetworkFailureError:
        case QNetworkReply::NetworkSessionFailedError:
            return Texts::tr("das Netzwerk ist nicht erreichbar");
        default:
            break;
    }
    // Statuses such as 404 arrive as errors of their own and pass through the switch to here.
    // Without any response the attribute is empty, toInt() gives 0 and the error number is shown
    // instead.
    if (status >= 400) return Texts::tr("der Server antwortet mit Status %1").arg(status);
    return Texts::tr("Netzwerkfehler %1").arg(int(reply.error()));
}
}  // namespace

// One exchange with the server, from the request to its one result.
class UpdateCheck::Exchange {
  public:
    Exchange(UpdateCheck& owner, const QUrl& url) : owner_(owner), url_(url) {
        manager_.setProxy(QNetworkProxy::NoProxy);
        QNetworkRequest request(url);
        request.setRawHeader("Accept", "text/html, */*");
        request.setHeader(QNetworkRequest::UserAgentHeader,
                          QByteArrayLiteral("Mozilla/3.0 (compatible; Indy Library)"));
        // Under this policy a redirect waits until redirectAllowed() is emitted, which makes
        // Redirected() the gate for each hop.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                             QNetworkRequest::UserVerifiedRedirectPolicy);
        request.setMaximumRedirectsAllowed(kMaxRedirects);
        reply_ = manager_.get(request);
        QObject::connect(reply_, &QNetworkReply::readyRead, &timer_, [this] { Read(); });
        QObject::connect(reply_, &QNetworkReply::finished, &timer_, [this] { Finished(); });
        QObject::connect(reply_, &QNetworkReply::redirected, &timer_,
                         [this](const QUrl& to) { Redirected(to); });
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
            // 10000 ms reads as "10" in the message, 1500 ms as "1.5".
            const int ms = owner_.timeoutMs_;
            const QString seconds =
                ms % 1000 == 0 ? QString::number(ms / 1000) : QString::number(ms / 1000.0, 'f', 1);
            Fail("no answer from " + url_.host().toStdString() + " within " +
                     seconds.toStdString() + " s",
                 Texts::tr("keine Antwort von %1 innerhalb von %2 s").arg(url_.host(), seconds));
        });
        // Started once and not restarted by data or redirects, so the limit covers the whole
        // exchange.
        timer_.start(owner_.timeoutMs_);
    }

    ~Exchange() { Drop(); }

  private:
    bool Succeeded() const {
        const int status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        return status >= 200 && status < 300;
    }

    void Read() {
        if (!Succeeded()) return;  // an error page's body; the status decides
        // Asks for at most one byte over the limit: 65537 bytes without a line end prove the first
        // line too long, and answer_ never grows beyond that.
        answer_ += reply_->read(kMaxAnswerBytes + 1 - answer_.size());
        const qsizetype end = answer_.indexOf('\n');
        if (end >= 0) return Answered(answer_.left(end));
        if (answer_.size() > kMaxAnswerBytes)
            Fail("the answer's first line is longer than " +
                     std::to_string(kMaxAnswerBytes / 1024) + " KiB",
                 Texts::tr("die erste Zeile der Antwort ist länger als %1 KiB")
                     .arg(kMaxAnswerBytes / 1024));
    }

    void Finished() {
        if (reply_->error() != QNetworkReply::NoError)
            return Fail(reply_->errorString().toStdString(), ReasonFor(*reply_));
        // A status of 400 and above comes as an error (above). The network library ends a chain of
        // redirections that is too long without an error of its own.
        if (!Succeeded() && redirects_ > 0)
            return Fail("too many redirections", Texts::tr("zu viele Umleitungen"));
        Read();
        // Read() may already have given the result and dropped the reply; going on would report
        // twice and use a null reply_.
        if (!reply_) return;
        // Read() skips the body of a status outside 200 to 299, so such an answer without
        // redirects ends here too.
        if (answer_.isEmpty())
            return Fail("the answer is empty", Texts::tr("die Antwort ist leer"));
        // No line end came, so the whole answer counts as the first line.
        Answered(answer_);
    }

    void Redirected(const QUrl& to) {
        ++redirects_;
        // port() gives -1 when an address names none, so a move from http to https on the same
        // host passes when neither address names a port.
        if (to.host().compare(url_.host(), Qt::CaseInsensitive) != 0 || to.port() != url_.port())
            return Fail("redirected to another server: " + to.host().toStdString(),
                        Texts::tr("umgeleitet auf einen anderen Server: %1").arg(to.host()));
        if (url_.scheme() == QLatin1String("https") && to.scheme() != QLatin1String("https"))
            return Fail("redirected from https to " + to.scheme().toStdString(),
                        Texts::tr("umgeleitet von https auf %1").arg(to.scheme()));
        emit reply_->redirectAllowed();
    }

    void Answered(QByteArray line) {
        if (line.endsWith('\r')) line.chop(1);
        const std::string text = line.toStdString();
        const std::optional<std::string> version = VersionFromAnswerLine(text);
        if (!version)
            return Fail("no version number in the answer",
                        Texts::tr("keine Versionsnummer in der Antwort"));
        // The result runs after this Exchange has been let go, so it captures the owner and
        // copies, not the Exchange itself.
        UpdateCheck& owner = owner_;
        Drop();
        owner.Finish([&owner, v = *version] {
            owner.hooks_.log("CheckForUpdate: version \"" + v + "\"");
            if (v == kRunningVersion)
                owner.hooks_.upToDate();
            else
                owner.hooks_.newerVersion(v);
        });
    }

    // The log keeps one language; the box is the program's.
    void Fail(const std::string& logged, const QString& shown) {
        UpdateCheck& owner = owner_;
        Drop();
        owner.Finish([&owner, logged, reason = shown.toStdString()] {
            owner.hooks_.log("CheckForUpdate: " + logged);
            owner.hooks_.failed(reason);
        });
    }

    // Ends the exchange without a word: nothing of the reply reaches us after this.
    void Drop() {
        timer_.stop();
        if (!reply_) return;
        QNetworkReply* reply = reply_;
        // Cleared and disconnected before abort(), which can emit finished() before it returns;
        // otherwise Finished() would run again inside this call.
        reply_ = nullptr;
        reply->disconnect(&timer_);
        reply->abort();
        reply->deleteLater();
    }

    UpdateCheck& owner_;
    QUrl url_;
    QNetworkAccessManager manager_;
    QNetworkReply* reply_ = nullptr;
    QTimer timer_;  // also the context of every connection
    QByteArray answer_;
    int redirects_ = 0;
};

UpdateCheck::UpdateCheck(Hooks hooks, int timeoutMs)
    : hooks_(std::move(hooks)), timeoutMs_(timeoutMs), results_(std::make_unique<QObject>()) {}

// Defined where Exchange is complete. Being declared last, results_ goes first and takes results
// still queued with it; deleting exchange_ then only drops its reply.
UpdateCheck::~UpdateCheck() = default;

bool UpdateCheck::Running() const {
    return exchange_ != nullptr;
}

void UpdateCheck::CheckForUpdate(const std::string& product, const std::string& server) {
    if (exchange_) return;
    const std::string address = UpdateAddress(server, product);
    hooks_.log("CheckForUpdate(" + address + ")");
    const QUrl url(QString::fromStdString(address), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() ||
        (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http"))) {
        hooks_.log("CheckForUpdate: not a web address");
        return hooks_.failed(
            Texts::tr("keine Web-Adresse: %1").arg(QString::fromStdString(server)).toStdString());
    }
    hooks_.busy(true);
    exchange_ = std::make_unique<Exchange>(*this, url);
}

void UpdateCheck::Finish(std::function<void()> result) {
    // The caller is a member function of this very Exchange, so its deletion waits for the event
    // loop. Releasing it here makes Running() false at once, and the owner may be destroyed
    // meanwhile, as Drop() does not touch owner_.
    Exchange* done = exchange_.release();
    QTimer::singleShot(0, [done] { delete done; });
    // With results_ as the context, destroying UpdateCheck cancels the call. busy(false) comes
    // first because the result may open a box that stays in a loop of its own.
    QTimer::singleShot(0, results_.get(), [this, result = std::move(result)] {
        hooks_.busy(false);
        result();
    });
}

}  // namespace temparix

#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QObject;

namespace temparix {

// The version a version file's name carries: the text after its first "-"
// and before its last ".", each "_" a "." ("Temparix-8_15_5.zip" gives
// "8.15.5"). None when that leaves nothing, more than 32 characters, or
// anything but letters, digits, "." and "-": an error page is no version.
std::optional<std::string> VersionFromAnswerLine(const std::string& line);

// The address asked: the server, the script and the product, percent-encoded.
std::string UpdateAddress(const std::string& server, const std::string& product);

// Asking the product's web server for the newest version, without ever
// holding up the window: the answer arrives later through a hook, or a
// failure does, within kTimeoutMs of the start whatever the server does.
// Destroying the check ends an exchange still going, quietly.
//
// It reads no more than the answer's first line, follows at most three
// redirects and only on the same server, never from https to http, and
// never passes a certificate error.
class UpdateCheck {
  public:
    static constexpr const char* kRunningVersion = "8.15.4";
    static constexpr int kTimeoutMs = 10000;
    static constexpr int kMaxAnswerBytes = 64 * 1024;
    static constexpr int kMaxRedirects = 3;

    struct Hooks {
        std::function<void(const std::string&)> log;
        // True from the start of an exchange until its result is given.
        std::function<void(bool)> busy;
        // A version other than the running one.
        std::function<void(const std::string& version)> newerVersion;
        std::function<void()> upToDate;
        // A plain reason ("no answer from 127.0.0.1 within 10 s").
        std::function<void(const std::string& reason)> failed;
    };

    // `timeoutMs`: the limit of a whole exchange.
    explicit UpdateCheck(Hooks hooks, int timeoutMs = kTimeoutMs);
    ~UpdateCheck();

    // Starts an exchange unless one is going; `server` as "https://host[:port]".
    void CheckForUpdate(const std::string& product, const std::string& server);
    bool Running() const;

  private:
    class Exchange;
    // Ends the exchange and gives its result once control is back in the
    // event loop: a result's box runs a loop of its own, in which nothing of
    // the exchange may still be on the stack.
    void Finish(std::function<void()> result);
    Hooks hooks_;
    int timeoutMs_;
    std::unique_ptr<Exchange> exchange_;
    std::unique_ptr<QObject> results_;  // results not given yet go with it
};

}  // namespace temparix

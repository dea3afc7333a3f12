// The spreadsheet backend for a running office suite's Calc, reached over a
// UNO pipe of this user's. Built as a module of its own and loaded on the
// first entry, so the stopwatch needs none of the suite's libraries to run.
//
// Only a named pipe is used: it belongs to this user alone, where a socket
// would let anyone on the machine drive the office.

#include <dirent.h>
#include <dlfcn.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <com/sun/star/bridge/UnoUrlResolver.hpp>
#include <com/sun/star/bridge/XUnoUrlResolver.hpp>
#include <com/sun/star/connection/NoConnectException.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XDesktop2.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/sheet/XCellRangeAddressable.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/sheet/XSpreadsheetView.hpp>
#include <com/sun/star/table/CellRangeAddress.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>
#include <com/sun/star/view/XSelectionSupplier.hpp>
#include <cppuhelper/bootstrap.hxx>
#include <csignal>
#include <rtl/bootstrap.hxx>
#include <rtl/ustring.hxx>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <thread>
#include <vector>

#include "outputs/spreadsheet.h"

extern char** environ;

using namespace com::sun::star;
using com::sun::star::uno::Reference;
using com::sun::star::uno::UNO_QUERY;
using com::sun::star::uno::UNO_QUERY_THROW;

namespace temparix {
namespace {

std::string Utf8(const rtl::OUString& text) {
    return rtl::OUStringToOString(text, RTL_TEXTENCODING_UTF8).getStr();
}

rtl::OUString Ou(const std::string& text) {
    return rtl::OStringToOUString(rtl::OString(text.c_str()), RTL_TEXTENCODING_UTF8);
}

// The pipe the office listens on; tests run an office of their own.
std::string PipeName() {
    const char* name = std::getenv("TEMPARIX_CALC_PIPE");
    return name && *name ? name : "temparix";
}

// The folder of the suite's own libraries, where its bootstrap files lie;
// the libraries are often reached through links in the system's folder.
std::string OfficeProgramDir() {
    Dl_info info{};
    std::string dir = "/usr/lib/libreoffice/program";
    if (dladdr(reinterpret_cast<void*>(&rtl_uString_new), &info) && info.dli_fname) {
        if (char* real = realpath(info.dli_fname, nullptr)) {
            dir = real;
            std::free(real);
            dir.erase(dir.rfind('/'));
        }
    }
    return dir;
}

// An office process of this user, which can be told to listen on the pipe.
struct OwnOffice {
    std::string launcher;          // "soffice" beside its "soffice.bin"
    std::string userInstallation;  // its "-env:UserInstallation=..." argument, if any
};

std::optional<OwnOffice> FindOwnOffice() {
    DIR* proc = opendir("/proc");
    if (!proc) return std::nullopt;
    std::optional<OwnOffice> found;
    while (dirent* entry = readdir(proc)) {
        const std::string pid = entry->d_name;
        if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
        const std::string base = "/proc/" + pid;
        struct stat st {};
        if (stat(base.c_str(), &st) != 0 || st.st_uid != getuid()) continue;
        std::ifstream comm(base + "/comm");
        std::string name;
        std::getline(comm, name);
        if (name != "soffice.bin") continue;
        // An office that was killed stays listed until its parent reaps it.
        std::ifstream statFile(base + "/stat");
        std::string statLine;
        std::getline(statFile, statLine);
        const size_t close = statLine.rfind(')');
        if (close == std::string::npos || close + 2 >= statLine.size() ||
            std::string("ZXx").find(statLine[close + 2]) != std::string::npos)
            continue;
        char exe[4096];
        const ssize_t n = readlink((base + "/exe").c_str(), exe, sizeof exe - 1);
        if (n <= 0) continue;
        std::string program(exe, static_cast<size_t>(n));
        OwnOffice office;
        office.launcher = program.substr(0, program.rfind('/')) + "/soffice";
        if (access(office.launcher.c_str(), X_OK) != 0) office.launcher = program;
        std::ifstream cmdline(base + "/cmdline", std::ios::binary);
        const std::string args((std::istreambuf_iterator<char>(cmdline)),
                               std::istreambuf_iterator<char>());
        for (size_t at = 0; at < args.size(); at = args.find('\0', at) + 1) {
            const std::string arg = args.c_str() + at;
            if (arg.rfind("-env:UserInstallation=", 0) == 0) office.userInstallation = arg;
            if (args.find('\0', at) == std::string::npos) break;
        }
        found = office;
        break;
    }
    closedir(proc);
    return found;
}

// While alive, a write to an office that has gone away fails with EPIPE in
// this thread instead of ending the whole program by SIGPIPE. Threads the
// bridge starts meanwhile keep the signal blocked; one raised here is
// taken back before the thread's own mask returns.
class SigpipeShield {
  public:
    SigpipeShield() {
        sigemptyset(&pipe_);
        sigaddset(&pipe_, SIGPIPE);
        sigset_t pending;
        sigpending(&pending);
        wasPending_ = sigismember(&pending, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &pipe_, &old_);
    }
    ~SigpipeShield() {
        sigset_t pending;
        sigpending(&pending);
        if (!wasPending_ && sigismember(&pending, SIGPIPE) == 1) {
            const timespec now{};
            while (sigtimedwait(&pipe_, nullptr, &now) == -1 && errno == EINTR) {
            }
        }
        pthread_sigmask(SIG_SETMASK, &old_, nullptr);
    }
    SigpipeShield(const SigpipeShield&) = delete;
    SigpipeShield& operator=(const SigpipeShield&) = delete;

  private:
    sigset_t pipe_{};
    sigset_t old_{};
    bool wasPending_ = false;
};

class CalcBackend final : public SheetBackend {
  public:
    ~CalcBackend() override {
        SigpipeShield shield;
        Release();
        desktop_.clear();
        ReapLauncher(false);
    }

    bool Connect(std::string& error) override {
        SigpipeShield shield;
        ReapLauncher(false);
        if (desktop_.is()) {
            // The bridge of the last entry, if the office is still at its end;
            // one that went away left a disposed bridge: a fresh one is tried.
            try {
                desktop_->getCurrentComponent();
                return true;
            } catch (const uno::Exception&) {
                desktop_.clear();
            }
        }
        try {
            if (!local_.is()) {
                // fundamentalrc names the API's type libraries, which the
                // bridge needs to know every call it carries.
                const std::string dir = OfficeProgramDir();
                rtl::Bootstrap::set(Ou("URE_BOOTSTRAP"),
                                    Ou("vnd.sun.star.pathname:" + dir + "/fundamentalrc"));
                local_ =
                    cppu::defaultBootstrap_InitialComponentContext(Ou("file://" + dir + "/unorc"));
            }
            if (Resolve(error)) return true;
            // Nothing listens: an office of this user's is asked to, through
            // its own launcher, which hands the option to the running instance.
            const std::optional<OwnOffice> office = FindOwnOffice();
            if (!office) return false;
            if (!Launch(*office, error)) return false;
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
            while (std::chrono::steady_clock::now() < until) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                ReapLauncher(false);
                if (Resolve(error)) return true;
            }
            return false;
        } catch (const uno::Exception& e) {
            error = Utf8(e.Message);
            return false;
        }
    }

    bool CurrentSpreadsheet(std::string& error) override {
        return Step(error, [&] {
            Reference<lang::XComponent> component = desktop_->getCurrentComponent();
            Reference<sheet::XSpreadsheetDocument> document(component, UNO_QUERY);
            if (!document.is())
                throw uno::RuntimeException("the current document is no spreadsheet");
            Reference<frame::XModel> model(component, UNO_QUERY_THROW);
            controller_ = model->getCurrentController();
            if (!controller_.is()) throw uno::RuntimeException("the spreadsheet has no view");
        });
    }

    bool ActiveSheet(std::string& error) override {
        return Step(error, [&] {
            Reference<sheet::XSpreadsheetView> view(controller_, UNO_QUERY_THROW);
            sheet_ = view->getActiveSheet();
            if (!sheet_.is()) throw uno::RuntimeException("no active sheet");
        });
    }

    bool Selection(std::string& error) override {
        return Step(error, [&] {
            selector_ = Reference<view::XSelectionSupplier>(controller_, UNO_QUERY_THROW);
            selection_ =
                Reference<sheet::XCellRangeAddressable>(selector_->getSelection(), UNO_QUERY);
            if (!selection_.is()) throw uno::RuntimeException("the selection is no cell or range");
        });
    }

    bool ActiveCell(std::string& error) override {
        return Step(error, [&] {
            const table::CellRangeAddress range = selection_->getRangeAddress();
            cell_ = sheet_->getCellByPosition(range.StartColumn, range.StartRow);
            position_ = {range.StartRow + 1, range.StartColumn + 1};
        });
    }

    bool SetValue(double value, std::string& error) override {
        return Step(error, [&] { cell_->setValue(value); });
    }

    bool Position(SheetCell& cell, std::string& error) override {
        cell = position_;
        (void)error;
        return true;
    }

    bool Select(SheetCell cell, std::string& error) override {
        return Step(error, [&] {
            Reference<table::XCell> target =
                sheet_->getCellByPosition(cell.column - 1, cell.row - 1);
            selector_->select(uno::Any(target));
        });
    }

    // The document's objects are fetched afresh for every entry; the
    // connection stays for the next one.
    void Release() override {
        SigpipeShield shield;  // releasing a reference tells the office
        cell_.clear();
        selection_.clear();
        selector_.clear();
        sheet_.clear();
        controller_.clear();
    }

  private:
    template <class F>
    bool Step(std::string& error, F&& f) {
        SigpipeShield shield;
        try {
            f();
            return true;
        } catch (const uno::Exception& e) {
            error = Utf8(e.Message);
            // The office may be gone: the next entry connects afresh.
            desktop_.clear();
            return false;
        }
    }

    bool Resolve(std::string& error) {
        try {
            Reference<bridge::XUnoUrlResolver> resolver = bridge::UnoUrlResolver::create(local_);
            Reference<uno::XComponentContext> remote(
                resolver->resolve(
                    Ou("uno:pipe,name=" + PipeName() + ";urp;StarOffice.ComponentContext")),
                UNO_QUERY_THROW);
            desktop_ = frame::Desktop::create(remote);
            return true;
        } catch (const connection::NoConnectException& e) {
            error = Utf8(e.Message);
            return false;
        }
    }

    bool Launch(const OwnOffice& office, std::string& error) {
        std::vector<std::string> args{office.launcher,
                                      "--accept=pipe,name=" + PipeName() + ";urp;"};
        if (!office.userInstallation.empty()) args.push_back(office.userInstallation);
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        const int failed =
            posix_spawn(&pid, office.launcher.c_str(), nullptr, nullptr, argv.data(), environ);
        if (failed != 0) {
            error = "cannot start " + office.launcher;
            return false;
        }
        launcher_ = pid;
        return true;
    }

    // The launcher ends once it has handed over; it is this process's child.
    void ReapLauncher(bool wait) {
        if (launcher_ > 0 && waitpid(launcher_, nullptr, wait ? 0 : WNOHANG) == launcher_)
            launcher_ = 0;
    }

    Reference<uno::XComponentContext> local_;
    Reference<frame::XDesktop2> desktop_;
    Reference<frame::XController> controller_;
    Reference<sheet::XSpreadsheet> sheet_;
    Reference<view::XSelectionSupplier> selector_;
    Reference<sheet::XCellRangeAddressable> selection_;
    Reference<table::XCell> cell_;
    SheetCell position_;
    pid_t launcher_ = 0;
};

}  // namespace
}  // namespace temparix

extern "C" __attribute__((visibility("default"))) temparix::SheetBackend*
temparix_create_calc_backend() {
    return new temparix::CalcBackend();
}

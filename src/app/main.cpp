// Temparix: a stopwatch and countdown timer with large digits.
//
// This entry point brings up the clock core with a plain window: the settings
// are read from the per-user store, the clock runs from start and its time is
// shown in one label; closing the window saves the settings.

#include <QApplication>
#include <QCloseEvent>
#include <QFont>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>
#include <cstring>
#include <memory>

#include "clock/counter.h"
#include "clock/engine.h"
#include "log/eventlog.h"
#include "settings/settingsstore.h"
#include "ui/qttimerservice.h"

namespace temparix {
namespace {

QColor FromColorRef(int32_t bgr) {
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

class PlainClockWindow final : public QWidget, public EngineHost {
  public:
    PlainClockWindow(SettingsStore& store, EventLog& log, bool logging) : store_(store), log_(log) {
        setObjectName("Form1");
        setWindowTitle(QStringLiteral("Temparix V " TEMPARIX_VERSION));
        label_ = new QLabel(QStringLiteral("00:00:00,00"), this);
        label_->setAlignment(Qt::AlignCenter);
        label_->setObjectName("Label1");
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(label_);

        log_.setEnabled(logging);
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        store_.LoadSettings(ProfileKeyPath(""), settings_, {screen.width(), screen.height()});
        log_.setEnabled(settings_.i53 || logging);
        settings_.i53 = log_.enabled();
        log_.LogEvent("Form1 created.");

        timers_ =
            std::make_unique<QtTimerService>([this](TimerId id) { engine_->OnTimer(id); }, this);
        engine_ = std::make_unique<ClockEngine>(settings_, counter_, *timers_, log_, *this);
        engine_->SetWrapLimit(settings_.i70);
        SetDigitColour(settings_.i5);

        setGeometry(settings_.i4, settings_.i3, settings_.i2, settings_.i1);
        setMinimumSize(200, 80);

        engine_->ReadCounter();
        engine_->state().running = true;
        engine_->RenderTime(engine_->state().currentSeconds);
        timers_->setInterval(TimerId::Timer1, 10);
        timers_->setEnabled(TimerId::Timer1, true);
        log_.LogEvent("StopWatch started.");
    }

    void SetClockText(const char* text) override { label_->setText(QString::fromLatin1(text)); }
    void SetDigitColour(int32_t colour) override {
        QPalette p = label_->palette();
        p.setColor(QPalette::WindowText, FromColorRef(colour));
        p.setColor(QPalette::Window, FromColorRef(settings_.i6));
        label_->setAutoFillBackground(true);
        label_->setPalette(p);
    }
    void ShowMessageText(const std::string& text) override {
        QApplication::beep();
        QMessageBox::information(this, QStringLiteral("Information"), QString::fromStdString(text));
    }

  protected:
    void resizeEvent(QResizeEvent*) override {
        QFont f = label_->font();
        f.setPixelSize(std::max(12, std::min(height() * 2 / 3, width() / 7)));
        label_->setFont(f);
    }
    void closeEvent(QCloseEvent* event) override {
        settings_.i1 = height();
        settings_.i2 = width();
        settings_.i3 = geometry().top();
        settings_.i4 = geometry().left();
        store_.SaveSettings(ProfileKeyPath(""), settings_);
        log_.LogEvent("Form1 closed.");
        event->accept();
    }

  private:
    SettingsStore& store_;
    EventLog& log_;
    Settings settings_;
    MonotonicCounter counter_;
    std::unique_ptr<QtTimerService> timers_;
    std::unique_ptr<ClockEngine> engine_;
    QLabel* label_ = nullptr;
};

}  // namespace
}  // namespace temparix

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    bool logging = false;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "-log") == 0) logging = true;

    temparix::EventLog log(QCoreApplication::applicationDirPath().toStdString());
    temparix::SettingsStore store(
        temparix::SettingsStore::DefaultPath(), [](const std::string& text) {
            QApplication::beep();
            QMessageBox::information(nullptr, QStringLiteral("Information"),
                                     QString::fromStdString(text));
        });
    temparix::PlainClockWindow window(store, log, logging);
    window.show();
    return app.exec();
}

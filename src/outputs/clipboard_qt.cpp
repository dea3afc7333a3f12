#include <QClipboard>
#include <QGuiApplication>
#include <QLocale>

#include "outputs/clipboard.h"

namespace temparix {

// The default locale, which is the system's unless the program set another.
std::string Clipboard::DecimalSeparator() {
    return QLocale().decimalPoint().toStdString();
}

void Clipboard::SetText(const std::string& text) {
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(QString::fromStdString(text));
}

}  // namespace temparix

#pragma once

class QWidget;

namespace temparix {

// Puts a top-level window above all others or back among them. The change is
// told to the window as it is: QWidget::setWindowFlag would hide it and make
// its native window anew, and the native windows of its children (the
// clock's digits) do not come back with it.
void SetStaysOnTop(QWidget& window, bool on);
bool StaysOnTop(const QWidget& window);

}  // namespace temparix

#pragma once

#include <QProxyStyle>

namespace temparix {

// The platform's own style, with its standard icons read from their files
// when first painted rather than when asked for: the menu bar asks for its
// overflow button's icon as it is made, and reading it (the image readers
// are found by looking at the file) is among the start's largest costs,
// though the button shows only in a window too narrow for the menus.
class AppStyle : public QProxyStyle {
  public:
    AppStyle();

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

}  // namespace temparix

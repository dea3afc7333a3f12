// The program's style and icon: what the start no longer reads up front
// looks as it did.

#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QPixmap>

#include "ui/appicon.h"
#include "ui/appstyle.h"

namespace temparix {
namespace {

TEST(AppStyleTest, TheOverflowIconsAreTheBaseStylesAndTheOthersUntouched) {
    AppStyle style;
    // The OK button stands for the icons the style passes through unchanged.
    for (const QStyle::StandardPixmap which :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton,
          QStyle::SP_DialogOkButton}) {
        const QIcon ours = style.standardIcon(which);
        const QIcon base = style.baseStyle()->standardIcon(which);
        ASSERT_FALSE(ours.isNull()) << which;
        for (const int size : {16, 32}) {
            const QImage a = ours.pixmap(size).toImage(), b = base.pixmap(size).toImage();
            EXPECT_FALSE(a.isNull()) << which << " at " << size;
            EXPECT_EQ(a, b) << which << " at " << size;
        }
        // Equal images at 16 and 32 would not show a missing larger size; the size given for 64
        // does.
        EXPECT_EQ(ours.actualSize(QSize(64, 64)), base.actualSize(QSize(64, 64))) << which;
    }
}

TEST(AppStyleTest, TheProgramsIconHasEverySize) {
    const QList<QSize> sizes = AppIcon().availableSizes();
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        // QIcon scales a larger picture down when a size is missing, so the size of the pixmap
        // alone would pass; the list of available sizes shows that the icon really has it.
        EXPECT_TRUE(sizes.contains(QSize(size, size))) << size;
        EXPECT_EQ(AppIcon().pixmap(size).size(), QSize(size, size)) << size;
    }
}

}  // namespace
}  // namespace temparix

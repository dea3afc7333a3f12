#pragma once

#include <QString>

namespace temparix {

// The five looks of the program's windows, by setting `skin`:
// 1 MacOS, 2 WinXP, 3 DeepBlue, 4 Protein, 5 BlueGlass.
inline constexpr int kSkinCount = 5;
QString SkinName(int skin);
QString SkinStyleSheet(int skin);
// Gives every window of the program the skin; a number outside 1..5 counts as the nearest.
void ApplySkin(int skin);
int CurrentSkin();

}  // namespace temparix

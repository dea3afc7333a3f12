/*
 * Turns a stored hotkey into display text, and a bare key name back into its code. Both directions
 * read one table, built on first use and kept from then on. The way back matches whole key names,
 * so text that carries a modifier suffix finds no code.
 */
#include "inputs/hotkeytext.h"

#include <utility>

namespace temparix {

const std::map<uint32_t, std::string>& KeyNameTable() {
    // The lambda runs once, on the first call, and later calls get the same map.
    static const std::map<uint32_t, std::string> table = [] {
        std::map<uint32_t, std::string> t;
        // This fill has to come first, since the named keys below replace part of it: 33..47 all
        // get new names, while 48 stays "VK_0", 65 stays "VK_A" and 58..64 keep names such as
        // "VK_:".
        for (uint32_t code = 33; code <= 90; ++code)
            t[code] = std::string("VK_") + static_cast<char>(code);
        const std::pair<uint32_t, const char*> named[] = {
            {1, "VK_LBUTTON"},     {2, "VK_RBUTTON"},     {3, "VK_CANCEL"},
            {4, "VK_MBUTTON"},     {8, "VK_BACK"},        {9, "VK_TAB"},
            {12, "VK_CLEAR"},      {13, "VK_RETURN"},     {16, "VK_SHIFT"},
            {17, "VK_CONTROL"},    {18, "VK_MENU"},       {19, "VK_PAUSE"},
            {20, "VK_CAPITAL"},    {21, "VK_KANA"},       {21, "VK_HANGUL"},
            {23, "VK_JUNJA"},      {24, "VK_FINAL"},      {25, "VK_HANJA"},
            {25, "VK_KANJI"},      {28, "VK_CONVERT"},    {29, "VK_NONCONVERT"},
            {30, "VK_ACCEPT"},     {31, "VK_MODECHANGE"}, {27, "VK_ESCAPE"},
            {32, "VK_SPACE"},      {33, "VK_PRIOR"},      {34, "VK_NEXT"},
            {35, "VK_END"},        {36, "VK_HOME"},       {37, "VK_LEFT"},
            {38, "VK_UP"},         {39, "VK_RIGHT"},      {40, "VK_DOWN"},
            {41, "VK_SELECT"},     {42, "VK_PRINT"},      {43, "VK_EXECUTE"},
            {44, "VK_SNAPSHOT"},   {45, "VK_INSERT"},     {46, "VK_DELETE"},
            {47, "VK_HELP"},       {91, "VK_LWIN"},       {92, "VK_RWIN"},
            {93, "VK_APPS"},       {106, "VK_MULTIPLY"},  {107, "VK_ADD"},
            {108, "VK_SEPARATOR"}, {109, "VK_SUBTRACT"},  {110, "VK_DECIMAL"},
            {111, "VK_DIVIDE"}};
        for (const auto& [code, name] : named) {
            // Assignment lets the later of two entries win, so 21 ends as "VK_HANGUL" and 25 as
            // "VK_KANJI".
            t[code] = name;
            if (code == 93)  // the number pad follows the application key
                for (uint32_t n = 0; n <= 9; ++n) t[96 + n] = "VK_NUMPAD" + std::to_string(n);
        }
        // Runs from 112 to 135; 111 keeps "VK_DIVIDE" because n starts at 1.
        for (uint32_t n = 1; n <= 24; ++n) t[111 + n] = "VK_F" + std::to_string(n);
        const std::pair<uint32_t, const char*> rest[] = {
            {144, "VK_NUMLOCK"},    {145, "VK_SCROLL"},   {160, "VK_LSHIFT"}, {161, "VK_RSHIFT"},
            {162, "VK_LCONTROL"},   {163, "VK_RCONTROL"}, {164, "VK_LMENU"},  {165, "VK_RMENU"},
            {229, "VK_PROCESSKEY"}, {246, "VK_ATTN"},     {247, "VK_CRSEL"},  {248, "VK_EXSEL"},
            {249, "VK_EREOF"},      {250, "VK_PLAY"},     {251, "VK_ZOOM"},   {252, "VK_NONAME"},
            {253, "VK_PA1"},        {254, "VK_OEM_CLEAR"}};
        for (const auto& [code, name] : rest) t[code] = name;
        return t;
    }();
    return table;
}

std::string HotkeyText(int32_t key, int32_t modifiers) {
    const auto& table = KeyNameTable();
    // A negative key becomes a huge unsigned value, misses the table and gives empty text.
    const auto it = table.find(static_cast<uint32_t>(key));
    if (it == table.end()) return {};
    std::string text = it->second;
    // The suffix order is fixed whatever the bit values: key 65 with modifiers 5 gives
    // "VK_A+UMSCH/SHIFT+ALT".
    if (modifiers & kModShift) text += "+UMSCH/SHIFT";
    if (modifiers & kModControl) text += "+STRG/CTRL";
    if (modifiers & kModAlt) text += "+ALT";
    return text;
}

int32_t KeyCodeOfName(const std::string& name) {
    // A linear search by exact, case-sensitive name. Names that were overwritten in the table,
    // such as "VK_KANA", give 0.
    for (const auto& [code, entry] : KeyNameTable())
        if (entry == name) return static_cast<int32_t>(code);
    return 0;
}

}  // namespace temparix

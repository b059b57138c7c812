/*
 * Tracks which physical keys the followed window holds and translates them to virtual-key codes on
 * request. Dispatch sits in front of FLTK's event handling and records presses and releases by X
 * key code. GetState maps the held keys through a table that is built on its first call and then
 * kept. All state is static, so one window is followed at a time.
 */
#include "platform/Keyboard.h"

#include <cstring>

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>
#include <X11/XKBlib.h>
#include <X11/keysym.h>

bool CKeyboard::s_tableBuilt = false;
CKeyboard::CKeyCodes CKeyboard::s_table[CKeyboard::kKeyCount];
Fl_Window* CKeyboard::s_window = nullptr;
bool CKeyboard::s_held[CKeyboard::kKeyCount];

namespace {

// Virtual-key codes that have no run of letters or digits behind them.
struct CNamedKey {
    unsigned long keySym;
    uint8_t primary;
    // Left or right code set in addition to primary; 0 for keys without one.
    uint8_t sided;
};

constexpr CNamedKey kNamedKeys[] = {
    {XK_BackSpace, 8, 0},   {XK_Tab, 9, 0},        {XK_Return, 13, 0},    {XK_KP_Enter, 13, 0},
    {XK_Shift_L, 16, 0xA0}, {XK_Shift_R, 16, 0xA1}, {XK_Control_L, 17, 0xA2}, {XK_Control_R, 17, 0xA3},
    {XK_Alt_L, 18, 0xA4},   {XK_Alt_R, 18, 0xA5},  {XK_Pause, 19, 0},     {XK_Caps_Lock, 20, 0},
    {XK_Escape, 27, 0},     {XK_space, 32, 0},     {XK_Prior, 33, 0},     {XK_Next, 34, 0},
    {XK_End, 35, 0},        {XK_Home, 36, 0},      {XK_Left, 37, 0},      {XK_Up, 38, 0},
    {XK_Right, 39, 0},      {XK_Down, 40, 0},      {XK_Insert, 45, 0},    {XK_Delete, 46, 0},
    {XK_KP_Multiply, 106, 0}, {XK_KP_Add, 107, 0}, {XK_KP_Subtract, 109, 0}, {XK_KP_Decimal, 110, 0},
    {XK_KP_Divide, 111, 0}, {XK_Num_Lock, 144, 0}, {XK_Scroll_Lock, 145, 0},
    {XK_semicolon, 0xBA, 0}, {XK_equal, 0xBB, 0},  {XK_comma, 0xBC, 0},   {XK_minus, 0xBD, 0},
    {XK_period, 0xBE, 0},   {XK_slash, 0xBF, 0},   {XK_grave, 0xC0, 0},   {XK_bracketleft, 0xDB, 0},
    {XK_backslash, 0xDC, 0}, {XK_bracketright, 0xDD, 0}, {XK_apostrophe, 0xDE, 0},
};

constexpr int kFunctionKeyCount = 24;  // F1..F24 -> 112..135

}  // namespace

// Letters give the same code in either case: XK_c and XK_C both become 'A' + 2 = 67. XK_KP_3 gives
// 99 and XK_F5 gives 116; an unlisted symbol leaves both codes 0.
CKeyboard::CKeyCodes CKeyboard::FromKeySym(unsigned long keySym)
{
    CKeyCodes codes;
    if (keySym >= XK_a && keySym <= XK_z)
        codes.primary = static_cast<uint8_t>('A' + (keySym - XK_a));
    else if (keySym >= XK_A && keySym <= XK_Z)
        codes.primary = static_cast<uint8_t>('A' + (keySym - XK_A));
    else if (keySym >= XK_0 && keySym <= XK_9)
        codes.primary = static_cast<uint8_t>('0' + (keySym - XK_0));
    else if (keySym >= XK_KP_0 && keySym <= XK_KP_9)
        codes.primary = static_cast<uint8_t>(96 + (keySym - XK_KP_0));
    else if (keySym >= XK_F1 && keySym < XK_F1 + kFunctionKeyCount)
        codes.primary = static_cast<uint8_t>(112 + (keySym - XK_F1));
    else
        for (const CNamedKey& key : kNamedKeys)
            if (key.keySym == keySym) {
                codes.primary = key.primary;
                codes.sided = key.sided;
                break;
            }
    return codes;
}

void CKeyboard::BuildTable()
{
    // fl_display is valid only once the display is open.
    fl_open_display();
    for (int keyCode = 0; keyCode < kKeyCount; ++keyCode) {
        // Group 0, level 0 is the unshifted symbol, so the table does not depend on modifiers.
        const KeySym keySym = XkbKeycodeToKeysym(fl_display, static_cast<KeyCode>(keyCode), 0, 0);
        s_table[keyCode] = keySym == NoSymbol ? CKeyCodes() : FromKeySym(keySym);
    }
    s_tableBuilt = true;
}

void CKeyboard::Follow(Fl_Window* window)
{
    s_window = window;
    std::memset(s_held, 0, sizeof(s_held));
    Fl::event_dispatch(window ? Dispatch : nullptr);
}

// Only records; each event still goes on to FLTK.
int CKeyboard::Dispatch(int event, Fl_Window* window)
{
    const bool ours = window && s_window && (window == s_window || window->top_window() == s_window);
    if (ours && (event == FL_KEYDOWN || event == FL_KEYUP) && fl_xevent &&
        (fl_xevent->type == KeyPress || fl_xevent->type == KeyRelease)) {
        // The key code names the physical key, so a release finds its press even if Shift changed
        // in between.
        const unsigned keyCode = fl_xevent->xkey.keycode;
        if (keyCode < kKeyCount)
            s_held[keyCode] = event == FL_KEYDOWN;
    } else if (ours && event == FL_UNFOCUS) {
        // Later releases go to another window, so held keys would otherwise stay down.
        std::memset(s_held, 0, sizeof(s_held));
    }
    // Fl::handle would call this dispatcher again without end; handle_ goes past it.
    return Fl::handle_(event, window);
}

void CKeyboard::GetState(uint8_t keys[kKeyCount])
{
    if (!s_tableBuilt)
        BuildTable();
    std::memset(keys, 0, kKeyCount);
    for (int keyCode = 0; keyCode < kKeyCount; ++keyCode) {
        if (!s_held[keyCode])
            continue;
        const CKeyCodes& codes = s_table[keyCode];
        // Keys may share a code, as Return and keypad Enter share 13. Only kDown is written, so a
        // released key cannot clear one still held.
        if (codes.primary)
            keys[codes.primary] = kDown;
        if (codes.sided)
            keys[codes.sided] = kDown;
    }
}

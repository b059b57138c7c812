#pragma once

#include <cstdint>

class Fl_Window;

// Keyboard snapshot by virtual-key code of the keys one window received: a key is down
// from the window's key-press event until its key-release event, and every key is up
// once the window loses the keyboard focus. Keys typed into other programs never count.
class CKeyboard {
public:
    static constexpr int kKeyCount = 256;
    static constexpr uint8_t kDown = 0x80;

    // Starts following the key events of window and its child windows (null stops);
    // every key starts up.
    static void Follow(Fl_Window* window);
    // Writes all 256 bytes: kDown for every virtual key the followed window holds, 0 for
    // the others. Both the generic and the left/right codes of Shift, Control and Alt
    // are set.
    static void GetState(uint8_t keys[kKeyCount]);

private:
    // Sees every event before the toolkit hands it on.
    static int Dispatch(int event, Fl_Window* window);

    // Virtual-key codes of one X key code (0 = none).
    struct CKeyCodes {
        uint8_t primary = 0;
        uint8_t sided = 0;
    };
    static void BuildTable();
    static CKeyCodes FromKeySym(unsigned long keySym);

    static bool s_tableBuilt;
    static CKeyCodes s_table[kKeyCount];
    static Fl_Window* s_window;
    static bool s_held[kKeyCount];   // by X key code
};

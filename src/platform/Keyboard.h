#pragma once

#include <cstdint>

// Keyboard snapshot by virtual-key code, read from the X server's key map in one query
// for the whole keyboard, whichever window has the focus.
class CKeyboard {
public:
    static constexpr int kKeyCount = 256;
    static constexpr uint8_t kDown = 0x80;

    // Writes all 256 bytes: kDown for every virtual key held now, 0 for the others.
    // Both the generic and the left/right codes of Shift, Control and Alt are set.
    static void GetState(uint8_t keys[kKeyCount]);

private:
    // Virtual-key codes of one X key code (0 = none).
    struct CKeyCodes {
        uint8_t primary = 0;
        uint8_t sided = 0;
    };
    static void BuildTable();
    static CKeyCodes FromKeySym(unsigned long keySym);

    static bool s_tableBuilt;
    static CKeyCodes s_table[kKeyCount];
};

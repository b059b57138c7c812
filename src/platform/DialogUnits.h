#pragma once

// Dialog units to pixels with the dialog font's base units (6 x 13 pixels): a
// horizontal unit is a quarter of the average character width, a vertical unit an
// eighth of the character height. Integer division, as the window system rounds.
class CDialogUnits {
public:
    static constexpr int kBaseX = 6;
    static constexpr int kBaseY = 13;

    static constexpr int ToPixelsX(int units) { return units * kBaseX / 4; }
    static constexpr int ToPixelsY(int units) { return units * kBaseY / 8; }
};

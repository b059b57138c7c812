#pragma once

// One control of a dialog template. Positions and sizes are in dialog units.
struct CDialogItem {
    enum Kind {
        kPushButton,
        kAutoRadioButton,
        kAutoCheckBox,
        kGroupBox,
        kStaticText,
        // A black-framed static that reports clicks: the OpenGL view.
        kViewFrame
    };
    enum Flags {
        kGroup = 1,     // starts a group (radio groups run to the next group start)
        kTabStop = 2,
        kDisabled = 4,
        kNotify = 8     // reports clicks as a command
    };

    int id;             // command id; kNoId for controls the program never addresses
    Kind kind;
    const char* text;   // "" for none
    int x, y, cx, cy;
    int flags;

    static constexpr int kNoId = -1;
};

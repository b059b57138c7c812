#pragma once

#include <vector>

#include "demo/HeadlessHost.h"

// The dialog's controls that the demos read, found in the dialog template: for a control
// id, which host control value it sets (a radio group's choice or a check box) and, for a
// radio button, its place in its group (a group runs from a control marked as a group
// start to the next one, as the dialog's data exchange counts it).
class CWebControls {
public:
    enum class EValue { kNone, kDecalType, kColour, kClickMode, kMap, kLight1, kLight2, kFrustum };
    struct Control {
        EValue value = EValue::kNone;
        int index = -1;   // radio buttons: place in the group; check boxes: -1
    };

    CWebControls();

    // The control of id; value kNone for controls no demo reads.
    Control Find(int id) const;
    // Whether the control shows as checked with the host's controls.
    static bool IsChecked(const Control& control, const CHeadlessHost::Controls& values);
    // Checks (or for a check box sets) the control in the host's controls; a map radio
    // button is a map click.
    static void Set(const Control& control, bool checked, CHeadlessHost& host);

private:
    struct Entry {
        int id;
        Control control;
    };
    std::vector<Entry> m_entries;
};

#pragma once

class CDialog;
class CWnd;

// One pass of data exchange between a dialog's controls and its members: from the
// controls into the members when saving, the other way otherwise.
class CDataExchange {
public:
    CDataExchange(CDialog& dialog, bool saveAndValidate) : m_dialog(dialog), m_bSaveAndValidate(saveAndValidate) {}

    // Binds control to the dialog's control with this id (both directions).
    void Control(int id, CWnd& control);
    // Radio group starting at firstId: saving writes the index of the checked button
    // within the group, -1 when none is; loading checks button value and unchecks the
    // others (all unchecked for a value outside the group).
    void Radio(int firstId, int& value);

private:
    CDialog& m_dialog;
    const bool m_bSaveAndValidate;
};

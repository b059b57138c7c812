#pragma once

#include <vector>

#include "platform/DialogTemplate.h"

class CDataExchange;
class Fl_Double_Window;
class Fl_RGB_Image;
class Fl_Widget;

// A modal dialog built from a template. Every control click runs OnCommand with the
// control's id; auto radio buttons keep one checked button per group (a group runs
// from a control that starts a group to the next one); the close request goes to
// OnClose; Escape goes to PreTranslateKeyDown first and, unless handled, to OnCancel.
class CDialog {
public:
    static constexpr int kIdCancel = 2;
    enum IconSize { kBigIcon, kSmallIcon };

    explicit CDialog(const CDialogTemplate& dialogTemplate);
    CDialog(const CDialog&) = delete;
    CDialog& operator=(const CDialog&) = delete;
    virtual ~CDialog();

    // Creates and shows the window, runs OnInitDialog, then handles events until
    // EndDialog. Returns the result given to EndDialog.
    int DoModal();
    // Hides the window; DoModal returns result.
    void EndDialog(int result);

    // Data exchange (DoDataExchange) from the controls into the members when
    // saveAndValidate, from the members into the controls otherwise.
    bool UpdateData(bool saveAndValidate);

    // The control with this id; null when there is none or the window is not built.
    Fl_Widget* GetDlgItem(int id) const;
    // Checks or unchecks a radio button or check box (its group is left as it is).
    void CheckDlgButton(int id, bool check);
    // Index of the checked radio button in the group starting at firstId; -1 when none.
    int GetRadioIndex(int firstId) const;
    // Checks the index-th radio button of the group and unchecks the rest.
    void SetRadioIndex(int firstId, int index);
    // Runs OnCommand(id) once the modal loop handles events, as a posted command
    // message does; a later post replaces one not yet run.
    void PostCommand(int id);
    // The window's icons (the toolkit keeps copies); one image may serve both.
    void SetIcon(const Fl_RGB_Image* icon, IconSize size);

protected:
    // Loads the controls from the members (UpdateData(false)); true lets the toolkit
    // place the focus.
    virtual bool OnInitDialog();
    virtual void DoDataExchange(CDataExchange& /*dx*/) {}
    // A control with this id was clicked; false when the dialog has no handler.
    virtual bool OnCommand(int /*id*/) { return false; }
    // A key about to reach the dialog's own key handling; true swallows it.
    virtual bool PreTranslateKeyDown(int /*virtualKey*/) { return false; }
    virtual void OnClose() { EndDialog(kIdCancel); }
    virtual void OnCancel() { EndDialog(kIdCancel); }
    // Test hook (the trace key, with the state trace enabled): writes every control's
    // state; dialogs add their own.
    virtual void OnTraceRequest() { WriteControlStates(); }
    void WriteControlStates() const;

private:
    void CreateControls();
    Fl_Widget* CreateControl(const CDialogItem& item);
    int IndexOf(int id) const;
    int IndexOf(const Fl_Widget* widget) const;
    int GroupStart(int index) const;
    int GroupEnd(int start) const;
    void ClickRadioButton(int index);

    static void OnControlCallback(Fl_Widget* widget, void* dialog);
    static void OnPostedCommand(void* dialog);
    static void OnWindowCallback(Fl_Widget* window, void* dialog);
    static int OnUnhandledEvent(int event);

    const CDialogTemplate& m_template;
    Fl_Double_Window* m_window = nullptr;
    std::vector<Fl_Widget*> m_controls;   // one per template item, in template order
    const Fl_RGB_Image* m_icons[2] = {nullptr, nullptr};
    int m_result = kIdCancel;
    int m_postedCommand = 0;

    static CDialog* s_traceTarget;        // the modal dialog the trace key reports on
};

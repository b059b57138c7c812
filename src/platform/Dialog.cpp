/*
 * Turns a dialog template into an FLTK window and runs it as a modal loop. DoModal builds one
 * widget per template item, so m_controls and the template's items share their indices, which the
 * lookup, radio group and trace code rely on. Clicks arrive in static callbacks whose data pointer
 * is the dialog; they find the widget's index, settle its radio group and then call the virtual
 * OnCommand. Hiding the window ends the loop, but the widgets live on until the next DoModal or
 * the destructor.
 */
#include "platform/Dialog.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/Fl_Round_Button.H>

#include "platform/DataExchange.h"
#include "platform/DialogUnits.h"
#include "platform/GlView.h"
#include "platform/GroupBox.h"
#include "platform/Keyboard.h"
#include "platform/StateTrace.h"
#include "platform/StaticText.h"
#include "platform/Wnd.h"

namespace {

// Static texts at least this tall, 16 * 13 / 8 = 26 pixels, are created with CStaticText's last
// argument true.
constexpr int kTwoLineHeight = 16;   // dialog units
constexpr int kTraceKey = FL_F + 11;   // F12 belongs to the dialog's captures
// PreTranslateKeyDown takes virtual-key codes, so Escape is passed as 27 and not as the toolkit's
// FL_Escape.
constexpr int kEscapeVirtualKey = 27;

const char* KindName(CDialogItem::Kind kind)
{
    switch (kind) {
    case CDialogItem::kPushButton: return "push";
    case CDialogItem::kAutoRadioButton: return "radio";
    case CDialogItem::kAutoCheckBox: return "check";
    case CDialogItem::kGroupBox: return "groupbox";
    case CDialogItem::kStaticText: return "static";
    case CDialogItem::kViewFrame: return "view";
    }
    return "?";
}

// The dialog font: DejaVu Sans Condensed, whose letters come closest to the classic
// dialog font's widths; at 9 pixels for 8 points every static text fits its rectangle
// (DejaVu Sans at 10 pixels put "Info:" and "Debug:" into the texts beside them).
constexpr Fl_Font kDialogFont = FL_FREE_FONT;
constexpr const char* kDialogFontName = "DejaVu Sans Condensed";

// Scales by 9/8 and rounds to the nearest pixel: 8 points give 76 / 8 = 9, 10 points give 94 / 8 =
// 11.
int PointsToPixels(int points)
{
    return (points * 9 + 4) / 8;
}

// Guards the casts to Fl_Button in CheckDlgButton and WriteControlStates: these two kinds are
// built from classes derived from it, while a group box, for one, is not.
bool IsCheckable(CDialogItem::Kind kind)
{
    return kind == CDialogItem::kAutoRadioButton || kind == CDialogItem::kAutoCheckBox;
}

}  // namespace

CDialog* CDialog::s_traceTarget = nullptr;

// Keeps a reference, not a copy: the template and its item array must outlive the dialog, since
// lookups and clicks read them long after the controls are built.
CDialog::CDialog(const CDialogTemplate& dialogTemplate)
    : m_template(dialogTemplate)
{
}

CDialog::~CDialog()
{
    // A posted command still waiting would otherwise run on a destroyed dialog.
    Fl::remove_timeout(OnPostedCommand, this);
    if (s_traceTarget == this)
        s_traceTarget = nullptr;
    delete m_window;
}

int CDialog::DoModal()
{
    // Must precede CreateControls, which gives every label this size.
    FL_NORMAL_SIZE = PointsToPixels(m_template.fontSize);
    Fl::set_font(kDialogFont, kDialogFontName);
    // Deleting the window of an earlier run deletes its child widgets too; CreateControls then
    // replaces the stale pointers in m_controls.
    delete m_window;
    m_window = new Fl_Double_Window(0, 0, CDialogUnits::ToPixelsX(m_template.cx),
                                    CDialogUnits::ToPixelsY(m_template.cy), m_template.caption);
    // The window's constructor made it the current group, so the widgets created before end()
    // become its children.
    CreateControls();
    m_window->end();
    // Replaces the toolkit's default of simply hiding the window, so that OnClose and OnCancel
    // decide what a close or Escape does.
    m_window->callback(OnWindowCallback, this);
    m_window->xclass(m_template.caption);
    m_window->show();
    CKeyboard::Follow(m_window);
    if (CStateTrace::IsEnabled()) {
        s_traceTarget = this;
        Fl::add_handler(OnUnhandledEvent);
    }
    // Runs after show() because a GL view can make its context only in a shown window. If it ends
    // the dialog, the loop below exits without waiting.
    OnInitDialog();
    while (m_window->shown())
        Fl::wait();
    CKeyboard::Follow(nullptr);
    if (s_traceTarget == this) {
        Fl::remove_handler(OnUnhandledEvent);
        s_traceTarget = nullptr;
    }
    return m_result;
}

// Only hides the window, so a control callback that leads here still returns into a living widget.
// Before the window is built, just the result is stored.
void CDialog::EndDialog(int result)
{
    m_result = result;
    if (m_window)
        m_window->hide();
}

bool CDialog::UpdateData(bool saveAndValidate)
{
    CDataExchange dx(*this, saveAndValidate);
    DoDataExchange(dx);
    return true;
}

bool CDialog::OnInitDialog()
{
    UpdateData(false);
    return true;
}

void CDialog::CreateControls()
{
    m_controls.clear();
    m_controls.reserve(m_template.itemCount);
    for (int i = 0; i < m_template.itemCount; ++i)
        m_controls.push_back(CreateControl(m_template.items[i]));
}

Fl_Widget* CDialog::CreateControl(const CDialogItem& item)
{
    // Each value is truncated on its own: 7 horizontal units become 7 * 6 / 4 = 10 pixels.
    const int x = CDialogUnits::ToPixelsX(item.x);
    const int y = CDialogUnits::ToPixelsY(item.y);
    const int w = CDialogUnits::ToPixelsX(item.cx);
    const int h = CDialogUnits::ToPixelsY(item.cy);
    Fl_Widget* widget = nullptr;
    switch (item.kind) {
    case CDialogItem::kPushButton:
        widget = new Fl_Button(x, y, w, h);
        break;
    case CDialogItem::kAutoRadioButton:
        // Toggle buttons: the dialog keeps one checked per group itself, since all
        // controls share one parent.
        widget = new Fl_Round_Button(x, y, w, h);
        break;
    case CDialogItem::kAutoCheckBox:
        widget = new Fl_Check_Button(x, y, w, h);
        break;
    case CDialogItem::kGroupBox:
        widget = new CGroupBox(x, y, w, h, nullptr);
        break;
    case CDialogItem::kStaticText:
        widget = new CStaticText(x, y, w, h, item.cy >= kTwoLineHeight);
        break;
    case CDialogItem::kViewFrame:
        widget = new CGlView(x, y, w, h);
        break;
    }
    widget->copy_label(item.text);
    widget->labelfont(kDialogFont);
    widget->labelsize(FL_NORMAL_SIZE);
    if (item.flags & CDialogItem::kDisabled)
        widget->deactivate();
    widget->callback(OnControlCallback, this);
    return widget;
}

Fl_Widget* CDialog::GetDlgItem(int id) const
{
    const int index = IndexOf(id);
    return index < 0 ? nullptr : m_controls[index];
}

// The bound is the number of built controls, so every id gives -1 before the window exists. The
// first match in template order wins for a duplicate id.
int CDialog::IndexOf(int id) const
{
    if (id == CDialogItem::kNoId)
        return -1;
    for (int i = 0; i < static_cast<int>(m_controls.size()); ++i)
        if (m_template.items[i].id == id)
            return i;
    return -1;
}

int CDialog::IndexOf(const Fl_Widget* widget) const
{
    for (int i = 0; i < static_cast<int>(m_controls.size()); ++i)
        if (m_controls[i] == widget)
            return i;
    return -1;
}

void CDialog::CheckDlgButton(int id, bool check)
{
    const int index = IndexOf(id);
    if (index >= 0 && IsCheckable(m_template.items[index].kind))
        static_cast<Fl_Button*>(m_controls[index])->value(check ? 1 : 0);
}

// Walks back to the nearest item flagged kGroup, or to item 0 when none is. With flags on items 0
// and 4, index 6 gives 4.
int CDialog::GroupStart(int index) const
{
    while (index > 0 && !(m_template.items[index].flags & CDialogItem::kGroup))
        --index;
    return index;
}

// Returns one past the group's last item. The search begins after start, whose own kGroup flag
// would otherwise end the group at once.
int CDialog::GroupEnd(int start) const
{
    int end = start + 1;
    while (end < static_cast<int>(m_controls.size()) && !(m_template.items[end].flags & CDialogItem::kGroup))
        ++end;
    return end;
}

// Counts radio buttons only, so other items inside the group don't shift the result: with radio,
// static, radio and the last one checked, it returns 1.
int CDialog::GetRadioIndex(int firstId) const
{
    const int start = IndexOf(firstId);
    if (start < 0)
        return -1;
    int position = 0;
    for (int i = start; i < GroupEnd(start); ++i) {
        if (m_template.items[i].kind != CDialogItem::kAutoRadioButton)
            continue;
        if (static_cast<const Fl_Button*>(m_controls[i])->value())
            return position;
        ++position;
    }
    return -1;
}

// An index matching no button, such as -1, unchecks the whole group. Setting value() runs no
// callback, so loading the controls triggers no OnCommand.
void CDialog::SetRadioIndex(int firstId, int index)
{
    const int start = IndexOf(firstId);
    if (start < 0)
        return;
    int position = 0;
    for (int i = start; i < GroupEnd(start); ++i) {
        if (m_template.items[i].kind != CDialogItem::kAutoRadioButton)
            continue;
        static_cast<Fl_Button*>(m_controls[i])->value(position == index ? 1 : 0);
        ++position;
    }
}

// Here index is a template index, not a position in the group. The buttons toggle, so clicking the
// checked one switches it off; this switches it on again.
void CDialog::ClickRadioButton(int index)
{
    const int start = GroupStart(index);
    for (int i = start; i < GroupEnd(start); ++i)
        if (m_template.items[i].kind == CDialogItem::kAutoRadioButton)
            static_cast<Fl_Button*>(m_controls[i])->value(i == index ? 1 : 0);
}

void CDialog::SetIcon(const Fl_RGB_Image* icon, IconSize size)
{
    m_icons[size] = icon;
    if (!m_window)
        return;
    const Fl_RGB_Image* icons[2];
    int count = 0;
    // Skips empty slots and passes an image used for both sizes only once.
    for (const Fl_RGB_Image* each : m_icons)
        if (each && (count == 0 || icons[0] != each))
            icons[count++] = each;
    m_window->icons(icons, count);
}

void CDialog::WriteControlStates() const
{
    CStateTrace::Print("controls %d", static_cast<int>(m_controls.size()));
    for (int i = 0; i < static_cast<int>(m_controls.size()); ++i) {
        const CDialogItem& item = m_template.items[i];
        CWnd control;
        control.Attach(m_controls[i]);
        const CRect rect = control.GetWindowRect();
        const bool checked = IsCheckable(item.kind) && static_cast<const Fl_Button*>(m_controls[i])->value();
        CStateTrace::Print("control %d %s %d %d %d %d enabled=%d checked=%d text=%s", item.id, KindName(item.kind),
                           rect.left, rect.top, rect.Width(), rect.Height(), control.IsWindowEnabled() ? 1 : 0,
                           checked ? 1 : 0, control.GetWindowText());
    }
}

void CDialog::PostCommand(int id)
{
    m_postedCommand = id;
    // Drops the timeout of an earlier post, so at most one is pending and OnCommand runs once,
    // with the latest id.
    Fl::remove_timeout(OnPostedCommand, this);
    Fl::add_timeout(0.0, OnPostedCommand, this);
}

void CDialog::OnPostedCommand(void* data)
{
    CDialog* dialog = static_cast<CDialog*>(data);
    dialog->OnCommand(dialog->m_postedCommand);
}

void CDialog::OnControlCallback(Fl_Widget* widget, void* data)
{
    CDialog* dialog = static_cast<CDialog*>(data);
    const int index = dialog->IndexOf(widget);
    if (index < 0)
        return;
    const CDialogItem& item = dialog->m_template.items[index];
    // The group is settled before OnCommand, so a handler that reads the controls sees the new
    // choice.
    if (item.kind == CDialogItem::kAutoRadioButton)
        dialog->ClickRadioButton(index);
    if (item.id != CDialogItem::kNoId)
        dialog->OnCommand(item.id);
}

void CDialog::OnWindowCallback(Fl_Widget* /*window*/, void* data)
{
    CDialog* dialog = static_cast<CDialog*>(data);
    // The toolkit sends both the Escape shortcut and the close request here.
    if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape) {
        if (!dialog->PreTranslateKeyDown(kEscapeVirtualKey))
            dialog->OnCancel();
        return;
    }
    dialog->OnClose();
}

// A global toolkit handler gets no data pointer, hence s_traceTarget. Returning 0 leaves the event
// to other handlers.
int CDialog::OnUnhandledEvent(int event)
{
    if (event != FL_SHORTCUT || Fl::event_key() != kTraceKey || !s_traceTarget)
        return 0;
    s_traceTarget->OnTraceRequest();
    return 1;
}

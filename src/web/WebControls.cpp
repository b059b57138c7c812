/*
 * Maps dialog control ids to the host values the demos read. The constructor walks the dialog
 * template once and records an entry for each known radio button and check box; Find looks an id
 * up, and its result goes to IsChecked to read the host's values or to Set to change them.
 */
#include "web/WebControls.h"

#include "app/DemoDlgTemplate.h"

namespace {

// The first button of each radio group the demos read, and the check boxes, by id.
struct CValueId {
    int id;
    CWebControls::EValue value;
};
constexpr CValueId kRadioGroups[] = {
    {1010, CWebControls::EValue::kDecalType},
    {1030, CWebControls::EValue::kColour},
    {1034, CWebControls::EValue::kClickMode},
    {1037, CWebControls::EValue::kMap},
};
constexpr CValueId kCheckBoxes[] = {
    {1043, CWebControls::EValue::kLight1},
    {1044, CWebControls::EValue::kLight2},
    {1045, CWebControls::EValue::kFrustum},
};

}  // namespace

CWebControls::CWebControls()
{
    const CDialogTemplate& dialog = g_demoDlgTemplate;
    EValue group = EValue::kNone;
    int place = 0;
    for (int i = 0; i < dialog.itemCount; ++i) {
        const CDialogItem& item = dialog.items[i];
        // Any group start ends the previous group, even when its id is not listed; radio buttons
        // that follow an unlisted start are left out.
        if (item.flags & CDialogItem::kGroup) {
            group = EValue::kNone;
            place = 0;
            for (const CValueId& start : kRadioGroups)
                if (start.id == item.id)
                    group = start.value;
        }
        // Tested separately from the group flag, because the starting item can itself be a radio
        // button: 1010 then gets place 0, and the next radio button place 1. Other kinds of item
        // in between do not advance place.
        if (item.kind == CDialogItem::kAutoRadioButton) {
            if (group != EValue::kNone)
                m_entries.push_back(Entry{item.id, Control{group, place}});
            ++place;
        } else if (item.kind == CDialogItem::kAutoCheckBox) {
            for (const CValueId& box : kCheckBoxes)
                if (box.id == item.id)
                    m_entries.push_back(Entry{item.id, Control{box.value, -1}});
        }
    }
}

CWebControls::Control CWebControls::Find(int id) const
{
    for (const Entry& entry : m_entries)
        if (entry.id == id)
            return entry.control;
    // Value kNone makes IsChecked return false and Set do nothing, so an unknown id needs no test
    // by the caller.
    return Control();
}

bool CWebControls::IsChecked(const Control& control, const CHeadlessHost::Controls& values)
{
    switch (control.value) {
    case EValue::kDecalType:
        return values.decalType == control.index;
    case EValue::kColour:
        return values.color == control.index;
    case EValue::kClickMode:
        return values.clickMode == control.index;
    case EValue::kMap:
        return values.map == control.index;
    case EValue::kLight1:
        return values.light1;
    case EValue::kLight2:
        return values.light2;
    case EValue::kFrustum:
        return values.frustum;
    case EValue::kNone:
        break;
    }
    return false;
}

// checked matters only for check boxes; a radio button is selected by the call itself, through its
// index.
void CWebControls::Set(const Control& control, bool checked, CHeadlessHost& host)
{
    CHeadlessHost::Controls& values = host.GetControls();
    switch (control.value) {
    case EValue::kDecalType:
        values.decalType = control.index;
        break;
    case EValue::kColour:
        values.color = control.index;
        break;
    case EValue::kClickMode:
        values.clickMode = control.index;
        break;
    case EValue::kMap:
        // A map choice goes through the host's click handling instead of being written into
        // values.map here.
        host.ClickMap(control.index);
        break;
    case EValue::kLight1:
        values.light1 = checked;
        break;
    case EValue::kLight2:
        values.light2 = checked;
        break;
    case EValue::kFrustum:
        values.frustum = checked;
        break;
    case EValue::kNone:
        break;
    }
}

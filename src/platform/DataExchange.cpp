/*
 * Forwards each exchange to the dialog, where the saving flag picks the direction for radio groups
 * only.
 */
#include "platform/DataExchange.h"

#include "platform/Dialog.h"
#include "platform/Wnd.h"

void CDataExchange::Control(int id, CWnd& control)
{
    control.Attach(m_dialog.GetDlgItem(id));
}

void CDataExchange::Radio(int firstId, int& value)
{
    if (m_bSaveAndValidate)
        value = m_dialog.GetRadioIndex(firstId);
    else
        m_dialog.SetRadioIndex(firstId, value);
}

#pragma once

#include <cstddef>

// A dialog's command table: control id to member handler, searched in order.
template <class TDialog>
struct CCommandEntry {
    int id;
    void (TDialog::*handler)();
};

// Runs the first handler of map registered for id; false when there is none.
template <class TDialog, std::size_t N>
bool DispatchCommand(TDialog& dialog, const CCommandEntry<TDialog> (&map)[N], int id)
{
    for (const CCommandEntry<TDialog>& entry : map)
        if (entry.id == id) {
            (dialog.*entry.handler)();
            return true;
        }
    return false;
}

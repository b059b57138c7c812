#include "platform/FileChooser.h"

#include <FL/Fl.H>
#include <FL/Fl_File_Chooser.H>

bool CFileChooser::ChooseFile(const char* title, const char* folder, const char* pattern, std::string& path)
{
    Fl_File_Chooser chooser(folder, pattern, Fl_File_Chooser::SINGLE, title);
    chooser.show();
    // Modal: the other windows get no input until it is dismissed.
    while (chooser.shown())
        Fl::wait();
    const char* chosen = chooser.value();
    if (!chosen || !chosen[0])
        return false;
    path = chosen;
    return true;
}

/*
 * Writes the counts as text; portals holds both kinds, so 5 records with 2 mirrors read "3
 * portals, 2 mirrors".
 */
#include "mapfile/MapDescription.h"

std::string CMapDescription::CountsText() const
{
    int mirrors = 0;
    for (const Portal& portal : portals)
        mirrors += portal.mirror ? 1 : 0;
    return std::to_string(sectors.size()) + " sectors, " + std::to_string(portals.size() - mirrors) + " portals, " +
           std::to_string(mirrors) + " mirrors";
}

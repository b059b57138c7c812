/*
 * A constant table ties each command-line name to a dialog button id and a factory function. Find
 * turns a name into the index that Get expects.
 */
#include "app/DemoCatalog.h"

#include <cstring>
#include <string>

#include "app/SpinCubeDemo.h"
#include "app/TestGlDemo.h"
#include "decal/DecalsDemo.h"
#include "physics/ClickScreenDemo.h"
#include "physics/RollingBallDemo.h"
#include "portal/PortalDemo.h"

namespace {

template <class Demo>
std::unique_ptr<CDemo> Make()
{
    return std::make_unique<Demo>();
}

// The ids repeat those in the dialog's message map: "decals" has 1026, which there runs
// RunDecalsDemo.
const CDemoEntry kDemos[CDemoCatalog::kCount] = {
    {"test-gl", 1018, &Make<CTestGlDemo>},
    {"spin-cube", 1022, &Make<CSpinCubeDemo>},
    {"rolling-ball", 1024, &Make<CRollingBallDemo>},
    {"click-screen", 1025, &Make<CClickScreenDemo>},
    {"decals", 1026, &Make<CDecalsDemo>},
    {"portal-map", 1042, &Make<CPortalDemo>},
};

}  // namespace

// There is no range check, so a caller has to handle Find's -1 before passing its result here.
const CDemoEntry& CDemoCatalog::Get(int index)
{
    return kDemos[index];
}

int CDemoCatalog::Find(const char* name)
{
    for (int i = 0; i < kCount; ++i)
        if (std::strcmp(kDemos[i].name, name) == 0)
            return i;
    return -1;
}

const char* CDemoCatalog::NameList()
{
    // Built on the first call and kept for the program's life, so the returned pointer stays
    // valid.
    static const std::string list = [] {
        std::string names;
        for (const CDemoEntry& demo : kDemos)
            names += (names.empty() ? "" : ", ") + std::string(demo.name);
        return names;
    }();
    return list.c_str();
}

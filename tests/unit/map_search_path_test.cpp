// Where "Map 3" to "Map 5" look for their files, for the environment values of the XDG
// base directory rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mapfile/MapSearchPath.h"

namespace {

TEST(MapSearchPath, TheUserFolderFollowsXdgDataHomeThenHome)
{
    struct Case {
        const char* xdgDataHome;
        const char* home;
        std::vector<std::string> folders;
    };
    // An empty or relative XDG_DATA_HOME counts as unset, so the lookup falls back to HOME plus
    // .local/share. With neither usable, no user folder is listed. The plain "maps" folder comes
    // last in every row.
    const Case cases[] = {
        {"/data/home", "/home/u", {"/data/home/orvane/maps", "maps"}},
        {nullptr, "/home/u", {"/home/u/.local/share/orvane/maps", "maps"}},
        {"", "/home/u", {"/home/u/.local/share/orvane/maps", "maps"}},
        {"relative/data", "/home/u", {"/home/u/.local/share/orvane/maps", "maps"}},
        {nullptr, nullptr, {"maps"}},
        {"/data/home", nullptr, {"/data/home/orvane/maps", "maps"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.xdgDataHome ? c.xdgDataHome : "(unset)") + " " + (c.home ? c.home : "(unset)"));
        EXPECT_EQ(CMapSearchPath::Folders(c.xdgDataHome, c.home), c.folders);
    }
}

TEST(MapSearchPath, AMissingNameListsEveryFolderAsAnAbsolutePath)
{
    EXPECT_EQ(CMapSearchPath::NotFound({"/a/maps", "/b/maps"}, "map4.txt"), "map4.txt: no such file in /a/maps or /b/maps");
    EXPECT_EQ(CMapSearchPath::NotFound({"/a", "/b", "/c"}, "map5.txt"), "map5.txt: no such file in /a, /b or /c");
    // A relative folder comes out as an absolute path whose front part is not fixed here, so just
    // the two ends of the message are compared. Searching backwards from position 0 can match at
    // the very start alone.
    const std::string relative = CMapSearchPath::NotFound({"maps"}, "map3.txt");
    EXPECT_EQ(relative.rfind("map3.txt: no such file in /", 0), 0u) << relative;
    EXPECT_EQ(relative.substr(relative.size() - 5), "/maps");
}

} // namespace

// The mirror benchmark's rooms kept as map files are what their generator writes, and the
// map loader accepts each. With ORVANE_WRITE_ROOMS set the files are written instead.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "MirrorRooms.h"
#include "mapfile/MapDescription.h"
#include "mapfile/MapFileLoader.h"
#include "mapfile/MapFileWriter.h"
#include "portal/Portal.h"
#include "portal/PortalMap.h"

namespace {

// Each room is described and turned into text in memory, and that text is compared with the kept
// file of the same room under the fixtures directory. The loader then reads the file from disk,
// not the fresh text, and the mirrors in the loaded map are counted.
std::string RoomPath(int room) { return std::string(ORVANE_FIXTURES_DIR) + "/rooms/" + MirrorRoomFileName(room); }

TEST(MirrorRooms, FilesAreWhatTheGeneratorWrites)
{
    // Only the variable's presence counts, so a value of 0 rewrites the files too.
    const bool write = std::getenv("ORVANE_WRITE_ROOMS") != nullptr;
    for (int room = 0; room < kMirrorRoomCount; ++room) {
        SCOPED_TRACE(MirrorRoomFileName(room));
        CMapDescription description;
        DescribeMirrorRoom(description, MirrorRoom(room));
        const std::string text =
            CMapFileWriter().Write(description, std::string("mirror benchmark room ") + std::to_string(room));
        // The temporary stream closes at the end of this statement, so the read below sees the
        // complete file.
        if (write)
            std::ofstream(RoomPath(room), std::ios::binary) << text;
        std::ifstream in(RoomPath(room), std::ios::binary);
        // A file that can't be opened gives an empty string and fails the comparison.
        const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(kept, text) << "run with ORVANE_WRITE_ROOMS=1 to write it";
        CPortalMap map;
        CMapDescription read;
        CMapFileLoader loader;
        ASSERT_EQ(loader.Load(RoomPath(room), map, read), CMapFileLoader::Result::Loaded) << loader.GetError();
        int mirrors = 0;
        for (int p = 0; p < map.portalCount; ++p)
            mirrors += map.portals[p].mirror ? 1 : 0;
        // One entry per room, in room order; a raised kMirrorRoomCount would leave the new entries
        // at 0.
        const int expected[kMirrorRoomCount] = {0, 2, 4, 6, 54, 96};
        EXPECT_EQ(mirrors, expected[room]);
    }
}

} // namespace

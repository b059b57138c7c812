// Portal map files: the written built-in maps load back field for field, and every fault
// of a hand-written file gives one message with file, line and what is wrong.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <future>
#include <iterator>
#include <locale>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "decal/DecalSet.h"
#include "geometry/Light.h"
#include "geometry/Polygon.h"
#include "geometry/Vertex.h"
#include "mapfile/MapDescription.h"
#include "mapfile/MapFileLoader.h"
#include "mapfile/MapFileReader.h"
#include "mapfile/MapFileWriter.h"
#include "math/IndexList.h"
#include "portal/BuiltInMaps.h"
#include "portal/Frustum.h"
#include "portal/Portal.h"
#include "portal/PortalMap.h"
#include "portal/Sector.h"
#include "TestPortalMaps.h"
#include "texture/Texture.h"
#include "texture/TextureTable.h"
#include "ViewTrackingRenderer.h"

namespace {

// Checks that the text form of portal maps and the maps built in code agree, and that bad text is
// refused with one exact message. Text comes from the shipped map files, from the format document
// or from a small base map with edits applied, and goes through the loader into a map and a
// description. The comparison helpers then walk a loaded map and a built one side by side, down to
// corners, lightmap pixels and lights. Later tests run the writer and the reader against each
// other, bit for bit. The suites share the global texture table, which must be filled before a
// load because polygons find their textures in it by name.
class MapFileTest : public ::testing::Test {
protected:
    // Googletest runs this once for a suite, before its first test. The parameterized fixtures
    // below derive from this class and inherit it, so it runs again for each of their suites.
    static void SetUpTestSuite()
    {
        // One process runs several suites against the same global table; the count check lets the
        // first of them fill it and the rest leave it alone.
        if (g_textureTable.entryCount == 0)
            g_textureTable.DefineStandardTextures();
    }
};

// Returns the whole file as one string. A file that can't be opened gives an empty string and no
// error, so a wrong path shows up only in the caller's later checks.
std::string ReadText(const std::string& path)
{
    // Binary mode keeps line ends as they are on disk. The CRLF test depends on this: it asserts
    // that the shipped files hold no carriage return before it adds its own.
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Copies a linked index list into a vector, so that two lists can be compared with one EXPECT_EQ
// that also prints both on failure. The order of the list is kept and counts in the comparison.
std::vector<int> ValuesOf(const CIndexList& list)
{
    std::vector<int> values;
    // Head and tail are nodes of the list object itself and carry no entry. The walk starts behind
    // the head and stops at the tail's address, so an empty list, whose head points straight at
    // the tail, gives an empty vector.
    for (const CIndexNode* n = list.head.next; n != &list.tail; n = n->next)
        values.push_back(n->value);
    return values;
}

// Bit-equal floats (the file holds the shortest text that reads back to the same value).
void ExpectSame(const CVector& a, const CVector& b, const std::string& what)
{
    // Comparing bytes tells 0.0 from -0.0, which == would call equal. The printed values are
    // rounded to six digits by the stream, so a failure in the last bits can show two numbers that
    // look the same.
    EXPECT_EQ(std::memcmp(&a.x, &b.x, sizeof(float)), 0) << what << " x " << a.x << " vs " << b.x;
    EXPECT_EQ(std::memcmp(&a.y, &b.y, sizeof(float)), 0) << what << " y " << a.y << " vs " << b.y;
    EXPECT_EQ(std::memcmp(&a.z, &b.z, sizeof(float)), 0) << what << " z " << a.z << " vs " << b.z;
}

void ExpectSameColor(const CColor& a, const CColor& b, const std::string& what)
{
    EXPECT_EQ(a.r, b.r) << what;
    EXPECT_EQ(a.g, b.g) << what;
    EXPECT_EQ(a.b, b.b) << what;
}

// Compares two lightmaps by content, since each map has its own texture objects. Two null pointers
// count as equal.
void ExpectSameLightmap(const CTexture* a, const CTexture* b, const std::string& what)
{
    // Asserts that both are null or neither is; after that, testing one of them is enough before
    // both are read. ASSERT leaves only this helper: the caller goes on with its next check.
    ASSERT_EQ(a == nullptr, b == nullptr) << what;
    if (a == nullptr)
        return;
    EXPECT_EQ(a->width, b->width) << what;
    EXPECT_EQ(a->height, b->height) << what;
    EXPECT_EQ(a->dynamic, b->dynamic) << what;
    EXPECT_EQ(a->texelsPerUnit, b->texelsPerUnit) << what;
    // The same pairing for the pixel buffers: a texture may have none, and then there is nothing
    // more to compare.
    ASSERT_EQ(a->pixels == nullptr, b->pixels == nullptr) << what;
    if (a->pixels != nullptr) {
        // Four bytes per texel. The cast comes first so that the product is formed as size_t, for
        // example 1024 x 1024 x 4 = 4,194,304 bytes.
        EXPECT_EQ(std::memcmp(a->pixels, b->pixels, static_cast<size_t>(a->width) * a->height * 4), 0) << what;
    }
}

// Compares polygon i of two sectors field by field, including values the file does not spell out,
// such as edge directions, edge normals and lightmap axes. These have to come out bit-equal, so
// the loader must derive them by the same arithmetic as the built-in maps.
void ExpectSamePolygon(const CSector& sa, const CSector& sb, int i, const std::string& what)
{
    const CPolygon& a = *sa.GetPolygon(i);
    const CPolygon& b = *sb.GetPolygon(i);
    EXPECT_EQ(a.index, b.index) << what;
    // An ASSERT, because the loop below indexes the corner arrays of both polygons by the count of
    // the first.
    ASSERT_EQ(a.cornerCount, b.cornerCount) << what;
    for (int k = 0; k < a.cornerCount; ++k) {
        const std::string corner = what + " corner " + std::to_string(k);
        EXPECT_EQ(a.vertexIndices[k], b.vertexIndices[k]) << corner;
        EXPECT_EQ(a.texCoords[k].u, b.texCoords[k].u) << corner;
        EXPECT_EQ(a.texCoords[k].v, b.texCoords[k].v) << corner;
        ExpectSame(a.edgeDirections[k], b.edgeDirections[k], corner + " edge direction");
        ExpectSame(a.edgeNormals[k], b.edgeNormals[k], corner + " edge normal");
        EXPECT_EQ(a.edgeLengths[k], b.edgeLengths[k]) << corner;
        // An index of -1 marks a polygon without a lightmap, and its lightmap coordinates are not
        // compared. If only one of the two has a lightmap, the index check further down reports
        // it.
        if (a.lightmapIndex != -1) {
            EXPECT_EQ(a.lightmapCoords[k].u, b.lightmapCoords[k].u) << corner;
            EXPECT_EQ(a.lightmapCoords[k].v, b.lightmapCoords[k].v) << corner;
        }
    }
    ExpectSame(a.normal, b.normal, what + " normal");
    EXPECT_EQ(a.hasColor, b.hasColor) << what;
    ExpectSameColor(a.color, b.color, what);
    EXPECT_EQ(a.alpha, b.alpha) << what;
    // Compares pointers, not names: both maps must refer to the very same texture object, which
    // holds because both take it from the one global table.
    EXPECT_EQ(a.texture, b.texture) << what;
    // Without this line, two polygons that both failed to find their texture would pass as equal.
    EXPECT_NE(a.texture, nullptr) << what;
    EXPECT_EQ(a.enabled, b.enabled) << what;
    EXPECT_EQ(a.portalSurface, b.portalSurface) << what;
    EXPECT_EQ(a.lightmapIndex, b.lightmapIndex) << what;
    // The texture origin and axes are compared only for portal surfaces. For other polygons they
    // are left out of the comparison, so a difference there would go unnoticed.
    if (a.portalSurface) {
        ExpectSame(a.texOrigin, b.texOrigin, what + " texture origin");
        ExpectSame(a.texAxisU, b.texAxisU, what + " texture u axis");
        ExpectSame(a.texAxisV, b.texAxisV, what + " texture v axis");
    }
    if (a.lightmapIndex != -1) {
        ExpectSame(a.lightmapOrigin, b.lightmapOrigin, what + " lightmap origin");
        ExpectSame(a.lightmapAxisU, b.lightmapAxisU, what + " lightmap u axis");
        ExpectSame(a.lightmapAxisV, b.lightmapAxisV, what + " lightmap v axis");
    }
    EXPECT_EQ(a.decalSetIndex, b.decalSetIndex) << what;
    // A map that has just been loaded or built has no decals yet, so neither polygon may be linked
    // to a partner.
    EXPECT_EQ(a.decalPartner, nullptr) << what;
    EXPECT_EQ(b.decalPartner, nullptr) << what;
}

// Compares two sectors: first the counts, then the portal list, the polygons, the lightmaps and
// the collision vertices. The counts are asserted because the loops run over the arrays of both
// sectors with the first one's counts.
void ExpectSameSector(const CSector& a, const CSector& b, const std::string& what)
{
    ASSERT_EQ(a.polygonCount, b.polygonCount) << what;
    ASSERT_EQ(a.lightmapCount, b.lightmapCount) << what;
    ASSERT_EQ(a.portalCount, b.portalCount) << what;
    // The portal list is compared entry by entry, so the same portals in another order fail.
    for (int i = 0; i < a.portalCount; ++i)
        EXPECT_EQ(a.portalIndices[i], b.portalIndices[i]) << what << " portal list entry " << i;
    for (int i = 0; i < a.polygonCount; ++i) {
        const std::string polygon = what + " polygon " + std::to_string(i);
        ExpectSamePolygon(a, b, i, polygon);
        EXPECT_EQ(a.partnerSectors[i], b.partnerSectors[i]) << polygon;
        EXPECT_TRUE(a.decalSets[i].IsEmpty()) << polygon;
    }
    // Only built lightmaps: an opening's slot holds a pooled texture as it was left.
    for (int i = 0; i < a.polygonCount; ++i) {
        // A polygon names its lightmap by slot, and the slot numbers were already compared with
        // the polygons. So the slot of the first sector serves for both.
        const int slot = a.GetPolygon(i)->lightmapIndex;
        if (slot != -1)
            ExpectSameLightmap(a.lightmaps[slot], b.lightmaps[slot], what + " lightmap " + std::to_string(slot));
    }
    // Compared as ordered lists: the same vertices in a different order are reported too.
    EXPECT_EQ(ValuesOf(a.collisionVertices), ValuesOf(b.collisionVertices)) << what;
}

// Index of the polygon a mirror's surface points at, as (sector, polygon).
std::pair<int, int> SurfaceOf(const CPortalMap& map, const CPortal& portal)
{
    // The surface is a pointer into some sector's polygon array, and two maps have different
    // addresses. Testing it against each sector's array turns it into indices that can be compared
    // between maps.
    for (int s = 0; s < map.sectorCount; ++s) {
        const CSector& sector = *map.GetSector(s);
        if (portal.surface >= sector.polygons && portal.surface < sector.polygons + sector.polygonCount)
            return {s, static_cast<int>(portal.surface - sector.polygons)};
    }
    // Reached when the surface lies in no sector's array, as for a null pointer. The caller
    // compares nullness separately, because this pair alone can't tell null from a stray pointer.
    return {-1, -1};
}

// Compares two whole maps. Sectors and portals refer to vertices and to each other by index, so
// equal indices mean equal links only because vertices, sectors and portals are compared in order
// as well.
void ExpectSameMap(const CPortalMap& a, const CPortalMap& b)
{
    // The three counts are asserted first, since a mismatch would make the loops below read past
    // the end of the shorter map's arrays.
    ASSERT_EQ(a.vertexCount, b.vertexCount);
    ASSERT_EQ(a.sectorCount, b.sectorCount);
    ASSERT_EQ(a.portalCount, b.portalCount);
    for (int i = 0; i < a.vertexCount; ++i) {
        ExpectSame(a.vertices[i].position, b.vertices[i].position, "vertex " + std::to_string(i));
        ExpectSameColor(a.vertices[i].color, b.vertices[i].color, "vertex " + std::to_string(i));
    }
    for (int s = 0; s < a.sectorCount; ++s)
        ExpectSameSector(*a.GetSector(s), *b.GetSector(s), "sector " + std::to_string(s));
    for (int p = 0; p < a.portalCount; ++p) {
        const CPortal& pa = a.portals[p];
        const CPortal& pb = b.portals[p];
        const std::string what = "portal " + std::to_string(p);
        ASSERT_EQ(pa.cornerCount, pb.cornerCount) << what;
        for (int k = 0; k < pa.cornerCount; ++k)
            EXPECT_EQ(pa.vertexIndices[k], pb.vertexIndices[k]) << what;
        EXPECT_EQ(pa.frontSector, pb.frontSector) << what;
        EXPECT_EQ(pa.backSector, pb.backSector) << what;
        ExpectSame(pa.normal, pb.normal, what + " normal");
        EXPECT_EQ(pa.mirror, pb.mirror) << what;
        EXPECT_EQ(pa.surface == nullptr, pb.surface == nullptr) << what;
        EXPECT_EQ(SurfaceOf(a, pa), SurfaceOf(b, pb)) << what;
    }
    EXPECT_EQ(a.mirrorDepth, b.mirrorDepth);
    ExpectSameColor(a.ambientColor, b.ambientColor, "ambient");
    const CLight* la = a.lights.First();
    const CLight* lb = b.lights.First();
    int lights = 0;
    // The light list ends in a node whose next is null, and that node is not a light. The loop
    // therefore stops at it instead of comparing it, and also copes with First() returning null.
    // It ends as soon as either list runs out.
    for (; la != nullptr && lb != nullptr && la->next != nullptr && lb->next != nullptr;
         la = la->next, lb = lb->next, ++lights) {
        const std::string what = "light " + std::to_string(lights);
        ExpectSame(la->position, lb->position, what);
        ExpectSameColor(la->color, lb->color, what);
        EXPECT_EQ(la->intensity, lb->intensity) << what;
        EXPECT_EQ(la->radius, lb->radius) << what;
        EXPECT_EQ(la->type, lb->type) << what;
        EXPECT_EQ(la->enabled, lb->enabled) << what;
    }
    // Both maps compared here have two lights, and a fixed number keeps two empty lists from
    // passing as equal. A map with another number of lights can't use this helper without changing
    // this line.
    EXPECT_EQ(lights, 2);
    // Both walks must have ended together. With two lights on one side and three on the other, the
    // loop stops after two, the longer list still has a next node, and this check fails.
    EXPECT_TRUE((la == nullptr || la->next == nullptr) && (lb == nullptr || lb->next == nullptr)) << "light counts";
    // Of the avatar and the prop only the mesh pointers are compared, so both maps must share the
    // same mesh objects; their frames are not looked at.
    EXPECT_EQ(a.avatar.mesh, b.avatar.mesh);
    EXPECT_EQ(a.prop.mesh, b.prop.mesh);
}

// One shipped map file paired with the function that builds the same map in code. The name becomes
// part of the test's name, where googletest takes only letters, digits and underscores and wants
// no duplicates.
struct RoundTripCase {
    const char* name;
    const char* file;
    void (*build)(CPortalMap&);
};

// Takes the parameter from WithParamInterface so that it can still derive from MapFileTest and
// inherit the texture table setup.
class MapFileRoundTripTest : public MapFileTest, public ::testing::WithParamInterface<RoundTripCase> {};

// A change to a built-in map must be made in its file as well, and the other way round: this test
// fails until both say the same.
TEST_P(MapFileRoundTripTest, TheWrittenFileLoadsIntoTheBuiltInMapFieldByField)
{
    const RoundTripCase& c = GetParam();
    CPortalMap loaded;
    CMapDescription description;
    CMapFileLoader loader;
    ASSERT_EQ(loader.Load(std::string(ORVANE_MAPS_DIR) + "/" + c.file, loaded, description),
              CMapFileLoader::Result::Loaded)
        << loader.GetError();
    // A texture name the table lacks would only be a warning and still load, so the warnings are
    // checked on their own.
    EXPECT_TRUE(loader.GetWarnings().empty());
    // The files of the two built-in maps carry no start statement, and the loader must report that
    // and not make one up.
    EXPECT_FALSE(description.hasStart);
    CPortalMap built;
    c.build(built);
    ExpectSameMap(loaded, built);
}

INSTANTIATE_TEST_SUITE_P(MapFiles, MapFileRoundTripTest,
                         ::testing::Values(RoundTripCase{"Map1", "map1.txt", BuildMap1},
                                           RoundTripCase{"Map2", "map2.txt", BuildMap2}),
                         [](const ::testing::TestParamInfo<RoundTripCase>& info) { return info.param.name; });

// Map 1 written by hand, with the fewest words: the base of the fault cases below (line
// numbers as shown).
const char* const kBoxes[] = {
    "orvane-map 1",                                                 // 1
    "texels-per-unit 2",                                            // 2
    "ambient 0 0 0",                                                // 3
    "light 0 0 0  255 255 255  1 40 on",                            // 4
    "vertex 30 -10 20",                                             // 5
    "vertex -30 -10 20",                                            // 6
    "vertex -30 -10 -20",                                           // 7
    "vertex 30 -10 -20",                                            // 8
    "vertex 30 10 20",                                              // 9
    "vertex -30 10 20",                                             // 10
    "vertex -30 10 -20",                                            // 11
    "vertex 30 10 -20",                                             // 12
    "vertex 60 -10 20",                                             // 13
    "vertex 60 -10 -20",                                            // 14
    "vertex 60 10 20",                                              // 15
    "vertex 60 10 -20",                                             // 16
    "sector",                                                       // 17
    "portals 0",                                                    // 18
    "polygon ground1 wall 255  0 3 2  1 -3 2  2 -3 -2  3 3 -2",     // 19
    "polygon wall1 wall 255  4 3 1  5 -3 1  1 -3 -1  0 3 -1",       // 20
    "polygon wall1 wall 255  5 0 0  6 4 0  2 4 2  1 0 2",           // 21
    "polygon wall1 wall 255  6 -3 1  7 3 1  3 3 -1  2 -3 -1",       // 22
    "polygon wall1 opening 255  7 0 0  4 4 0  0 4 2  3 0 2",        // 23
    "polygon ground1 wall 255  7 3 -2  6 -3 -2  5 -3 2  4 3 2",     // 24
    "sector",                                                       // 25
    "portals 0",                                                    // 26
    "polygon ground1 wall 255  0 3 2  3 -3 2  9 -3 -2  8 3 -2",     // 27
    "polygon wall1 opening 255  4 3 1  7 -3 1  3 -3 -1  0 3 -1",    // 28
    "polygon wall1 wall 255  7 0 0  11 4 0  9 4 2  3 0 2",          // 29
    "polygon wall1 wall 255  11 -3 1  10 3 1  8 3 -1  9 -3 -1",     // 30
    "polygon wall1 wall 255  10 0 0  4 4 0  0 4 2  8 0 2",          // 31
    "polygon ground1 wall 255  4 3 -2  10 -3 -2  11 -3 2  7 3 2",   // 32
    "portal 0 1  7 4 0 3",                                          // 33
};
constexpr int kBoxesLines = static_cast<int>(sizeof(kBoxes) / sizeof(kBoxes[0]));

// A change of the base: line (1-based) replaced by text, or removed when text is null;
// line 0 appends text at the end.
struct Edit {
    // Counts lines of the unedited base, whatever other edits do. The fault test gives -1 a
    // meaning of its own: the text is then the whole file.
    int line;
    const char* text;
};

// The wall x = 60 of sector 1 as a mirror, listed by sector 1.
const std::vector<Edit> kWithMirror = {{26, "portals 0 1"},
                                       {30, "polygon wall1 mirror 64  11 -3 1  10 3 1  8 3 -1  9 -3 -1"},
                                       {0, "mirror 1 3  11 10 8 9"}};

std::string Edited(const std::vector<Edit>& edits)
{
    std::vector<std::string> lines(kBoxes, kBoxes + kBoxesLines);
    std::vector<bool> removed(lines.size(), false);
    std::vector<std::string> appended;
    for (const Edit& edit : edits) {
        if (edit.line == 0)
            appended.push_back(edit.text);
        else if (edit.text == nullptr)
            removed[static_cast<size_t>(edit.line - 1)] = true;
        else
            lines[static_cast<size_t>(edit.line - 1)] = edit.text;
    }
    // Removed lines are only marked above and skipped here. Erasing them at once would shift the
    // numbers that later edits in the same list refer to.
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i)
        if (!removed[i])
            text += lines[i] + "\n";
    for (const std::string& line : appended)
        text += line + "\n";
    return text;
}

// Loads text from memory under the fixed name boxes.txt, which no test opens; it is there as the
// prefix of the messages the cases expect.
CMapFileLoader::Result LoadBoxes(const std::string& text, CMapFileLoader& loader, CPortalMap& map,
                                 CMapDescription& description)
{
    return loader.LoadText("boxes.txt", text.data(), text.size(), map, description);
}

// Shows that the base is a valid map, so that a failure in the fault cases comes from their edits.
// The base itself has one light while ExpectSameMap wants two, hence the appended one. The edited
// light line ends in a carriage return and Edited adds the newline, which makes that single line
// end in CRLF.
TEST_F(MapFileTest, TheBaseOfTheFaultCasesIsMapOne)
{
    // With map 1's second light; comments, blank lines, tabs and CRLF line ends change
    // nothing.
    std::string text = "# two boxes\r\n\r\n" + Edited({{4, "light\t0 0 0  255 255 255  1 40 on   # at the camera\r"},
                                                       {0, "light 0 0 0  255 255 255  1 40 on"}});
    CPortalMap loaded;
    CMapDescription description;
    CMapFileLoader loader;
    ASSERT_EQ(LoadBoxes(text, loader, loaded, description), CMapFileLoader::Result::Loaded) << loader.GetError();
    CPortalMap built;
    BuildMap1(built);
    ExpectSameMap(loaded, built);
}

// One fault: the edits that cause it and the message expected for it.
struct FaultCase {
    const char* name;
    std::vector<Edit> edits;
    // Starts with the line number in the edited text, not in the base. The whole message is
    // compared, so a change of wording in the loader has to be repeated here.
    const char* message;   // after "boxes.txt:"
};

class MapFileFaultTest : public MapFileTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(MapFileFaultTest, OneMessageAndNoMap)
{
    const FaultCase& c = GetParam();
    std::string text;
    std::vector<Edit> edits = c.edits;
    // A single edit with line -1 bypasses the base. It must not reach Edited, which would take -1
    // as an index.
    if (edits.size() == 1 && edits[0].line == -1)
        text = edits[0].text;   // the whole file
    else
        text = Edited(edits);
    CPortalMap map;
    CMapDescription description;
    // A marker value that no case's text contains. If it is still 7 after the failed load, the
    // loader has not written a half-read description into the caller's object.
    description.texelsPerUnit = 7.0f;
    CMapFileLoader loader;
    EXPECT_EQ(LoadBoxes(text, loader, map, description), CMapFileLoader::Result::Failed);
    EXPECT_EQ(loader.GetError(), std::string("boxes.txt:") + c.message);
    // Nothing built, nothing read.
    EXPECT_EQ(map.sectorCount, 0);
    EXPECT_EQ(map.vertexCount, 0);
    // An untouched map has no light list at all, so First() gives null; a loader that had begun to
    // build would leave something here or in the two counts.
    EXPECT_EQ(map.lights.First(), nullptr);
    EXPECT_EQ(description.texelsPerUnit, 7.0f);
    EXPECT_TRUE(description.sectors.empty());
}

const char* const kNotAMap = "";

// A closed box, sector 2, on vertices 12 to 19 (appended after the base's).
const char* const kCubeSector =
    "sector\n"
    "polygon stone wall 255  13 0 0  15 0 0  14 0 0  12 0 0\n"
    "polygon stone wall 255  16 0 0  18 0 0  19 0 0  17 0 0\n"
    "polygon stone wall 255  12 0 0  16 0 0  17 0 0  13 0 0\n"
    "polygon stone wall 255  15 0 0  19 0 0  18 0 0  14 0 0\n"
    "polygon stone wall 255  14 0 0  18 0 0  16 0 0  12 0 0\n"
    "polygon stone wall 255  13 0 0  17 0 0  19 0 0  15 0 0";

INSTANTIATE_TEST_SUITE_P(
    MapFiles, MapFileFaultTest,
    ::testing::Values(
        // The statements.
        FaultCase{"Empty", {{-1, kNotAMap}}, "1: the file is empty: expected 'orvane-map 1'"},
        FaultCase{"NoHeader", {{1, nullptr}},
                  "1: expected 'orvane-map 1' before anything else, found 'texels-per-unit'"},
        FaultCase{"LaterVersion", {{1, "orvane-map 2"}},
                  "1: format version 2 is not supported (this program reads 1)"},
        FaultCase{"SecondHeader", {{3, "orvane-map 1"}}, "3: a second 'orvane-map' line"},
        FaultCase{"UnknownStatement", {{7, "vertx -30 -10 -20"}}, "7: unknown statement 'vertx'"},
        FaultCase{"NoTexelsPerUnit", {{2, nullptr}}, "32: no texels-per-unit statement"},
        FaultCase{"SecondTexelsPerUnit", {{3, "texels-per-unit 4"}}, "3: a second texels-per-unit statement"},
        FaultCase{"NoSectors", {{-1, "orvane-map 1\ntexels-per-unit 2\nvertex 0 0 0\n"}}, "3: the map has no sectors"},
        FaultCase{"PolygonBeforeAnySector", {{5, "polygon wall1 wall 255  0 0 0  1 0 0  2 0 0"}},
                  "5: a polygon before any sector"},
        FaultCase{"SecondPortalList", {{19, "portals 0"}}, "19: a second portal list for sector 0"},
        FaultCase{"WordAfterTheStatement", {{6, "vertex -30 -10 20 5"}}, "6: unexpected '5' at the end of the line"},
        // Numbers.
        FaultCase{"BadNumber", {{6, "vertex -30 -1O 20"}}, "6: vertex y: expected a number, found '-1O'"},
        FaultCase{"CommaDecimal", {{6, "vertex -30,5 -10 20"}}, "6: vertex x: expected a number, found '-30,5'"},
        FaultCase{"MissingNumber", {{6, "vertex -30 -10"}}, "6: missing vertex z"},
        FaultCase{"NaN", {{6, "vertex nan -10 20"}}, "6: vertex x is not finite"},
        FaultCase{"Infinite", {{6, "vertex -30 -inf 20"}}, "6: vertex y is not finite"},
        FaultCase{"BeyondFloat", {{6, "vertex -30 -10 1e39"}}, "6: vertex z '1e39' is out of range"},
        FaultCase{"FarAway", {{6, "vertex -30 -10 20001"}},
                  "6: vertex z '20001' is out of range (at most 10000 in size)"},
        FaultCase{"HugeIndex", {{33, "portal 0 99999999999  7 4 0 3"}},
                  "33: back sector '99999999999' is out of range (0 to 65535)"},
        FaultCase{"FractionalIndex", {{33, "portal 0 1.0  7 4 0 3"}},
                  "33: back sector: expected a whole number, found '1.0'"},
        FaultCase{"ColourAbove255", {{3, "ambient 0 256 0"}}, "3: ambient green '256' is out of range (0 to 255)"},
        FaultCase{"TexelsPerUnitZero", {{2, "texels-per-unit 0"}}, "2: texels per unit must be above 0"},
        FaultCase{"LightState", {{4, "light 0 0 0  255 255 255  1 40 bright"}},
                  "4: light state: expected on or off, found 'bright'"},
        FaultCase{"LightRadius", {{4, "light 0 0 0  255 255 255  1 0 on"}},
                  "4: a light needs an intensity of at least 0 and a radius above 0"},
        FaultCase{"StartLooksNowhere", {{0, "start 7 2 5  0 0 0  0 1 0"}}, "34: the view direction is zero"},
        FaultCase{"StartUpAlongTheView", {{0, "start 7 2 5  0 0 2  0 0 1"}},
                  "34: the up direction is zero or along the view direction"},
        // Along the view but for rounding, which leaves a sliver pointing anywhere.
        FaultCase{"StartUpAlongASlantedView", {{0, "start 7 2 5  0.3 0.7 0.1  0.6 1.4 0.2"}},
                  "34: the up direction is zero or along the view direction"},
        FaultCase{"StartUpAlongTheDiagonal", {{0, "start 7 2 5  1 1 1  2 2 2"}},
                  "34: the up direction is zero or along the view direction"},
        FaultCase{"ControlCharacter", {{6, "vertex -30 -10\x01 20"}},
                  "6: vertex y: expected a number, found '-10?'"},
        // Polygons.
        FaultCase{"TwoCorners", {{19, "polygon ground1 wall 255  0 3 2  1 -3 2"}},
                  "19: a polygon needs 3 to 64 corners, this one has 2"},
        FaultCase{"CornerWithoutV", {{19, "polygon ground1 wall 255  0 3 2  1 -3 2  2 -3 -2  3 3"}},
                  "19: corners come as three numbers each (vertex u v); found 11 numbers"},
        FaultCase{"UnknownRole", {{19, "polygon ground1 floor 255  0 3 2  1 -3 2  2 -3 -2  3 3 -2"}},
                  "19: polygon role: expected wall, opening or mirror, found 'floor'"},
        FaultCase{"AlphaAbove255", {{19, "polygon ground1 wall 256  0 3 2  1 -3 2  2 -3 -2  3 3 -2"}},
                  "19: alpha '256' is out of range (0 to 255)"},
        FaultCase{"BadTextureName", {{19, "polygon ground/1 wall 255  0 3 2  1 -3 2  2 -3 -2  3 3 -2"}},
                  "19: texture name 'ground/1': letters, digits, '_', '-' and '.' only, at most 63"},
        FaultCase{"MissingVertex", {{19, "polygon ground1 wall 255  0 3 2  1 -3 2  12 -3 -2  3 3 -2"}},
                  "19: polygon 0 of sector 0: corner 2 names vertex 12, but the map has 12 vertices"},
        FaultCase{"VertexTwice", {{19, "polygon ground1 wall 255  0 3 2  1 -3 2  0 -3 -2  3 3 -2"}},
                  "19: polygon 0 of sector 0 uses vertex 0 twice"},
        FaultCase{"NotFlat", {{8, "vertex 30 -9 -20"}},
                  "19: polygon 0 of sector 0 is not flat: corner 3 lies 1 units off the plane of its first corners"},
        FaultCase{"CornersInOneLine", {{19, "polygon ground1 wall 255  0 0 0  1 0 0  8 0 0"}},
                  "19: polygon 0 of sector 0: its corners lie on one line (or it is too small to have a plane)"},
        FaultCase{"NotConvex", {{19, "polygon ground1 wall 255  0 3 2  1 -3 2  3 3 -2  2 -3 -2"}},
                  "19: polygon 0 of sector 0 is not convex: corner 3 lies 33.3 units outside its edge from corner 1 "
                  "to 2"},
        FaultCase{"VerticesAtOnePlace", {{7, "vertex -30 -10 20"}},
                  "7: vertex 2 is at the same place as vertex 1 (use vertex 1 for both)"},
        FaultCase{"ARepeatedVertexLine",
                  {{0, "vertex 30 10 -20"}, {24, "polygon ground1 wall 255  12 3 -2  6 -3 -2  5 -3 2  4 3 2"}},
                  "34: vertex 12 is at the same place as vertex 7 (use vertex 7 for both)"},
        // Sectors.
        FaultCase{"FacesOutwards", {{19, "polygon ground1 wall 255  3 3 -2  2 -3 -2  1 -3 2  0 3 2"}},
                  "19: polygon 0 of sector 0 faces out of its sector: its normal must point inwards (list its "
                  "corners the other way round)"},
        FaultCase{"SectorNotConvex", {{25, "polygon wall1 wall 255  11 0 0  10 0 0  8 0 0  9 0 0\nsector"}},
                  "23: sector 0 is not convex: vertex 8 lies 30 units behind polygon 4 of sector 0"},
        FaultCase{"NotClosed", {{24, nullptr}},
                  "20: sector 0 is not closed: the edge of polygon 1 of sector 0 from vertex 4 to vertex 5 borders "
                  "no other polygon of the sector along all its length"},
        FaultCase{"HalfOfATJunction",
                  {{16, "vertex 60 10 -20\nvertex 60 -10 0\nvertex 60 10 0"},
                   {30, "polygon wall1 wall 255  11 0 0  13 0 0  12 0 0  9 0 0"}},
                  "29: sector 1 is not closed: the edge of polygon 0 of sector 1 from vertex 9 to vertex 8 borders "
                  "no other polygon of the sector along all its length"},
        FaultCase{"SectorInsideAnother",
                  {{0, "vertex -5 -5 -5\nvertex -5 -5 5\nvertex -5 5 -5\nvertex -5 5 5\nvertex 5 -5 -5\n"
                       "vertex 5 -5 5\nvertex 5 5 -5\nvertex 5 5 5"},
                   {0, kCubeSector}},
                  "42: sector 2 lies inside sector 0 (sectors must not overlap)"},
        FaultCase{"SectorsOverlapping",
                  {{0, "vertex 20 -5 -5\nvertex 20 -5 5\nvertex 20 5 -5\nvertex 20 5 5\nvertex 50 -5 -5\n"
                       "vertex 50 -5 5\nvertex 50 5 -5\nvertex 50 5 5"},
                   {0, kCubeSector}},
                  "25: sector 1 overlaps sector 2: its middle lies inside it (sectors must not overlap)"},
        FaultCase{"StartOutside", {{0, "start 100 0 0  0 0 1  0 1 0"}},
                  "34: the start (100, 0, 0) lies outside every sector"},
        FaultCase{"FlatSector",
                  {{0, "sector\npolygon - wall 255  0 0 0  1 0 0  2 0 0\npolygon - wall 255  0 0 0  1 0 0  2 0 0\n"
                       "polygon - wall 255  0 0 0  1 0 0  2 0 0\npolygon - wall 255  0 0 0  1 0 0  2 0 0"}},
                  "34: sector 2 is flat: all its corners lie in the plane of polygon 0 of sector 2"},
        FaultCase{"TooFewPolygons", {{0, "sector"}, {0, "polygon wall1 wall 255  0 0 0  1 0 0  2 0 0"}},
                  "34: sector 2 has 1 polygons; a closed cell needs at least 4"},
        // Portals and portal lists.
        FaultCase{"PortalOnNoOpening", {{33, "portal 0 1  7 4 0 2"}},
                  "33: portal 0: its corners, in this order, match no opening polygon of sector 0"},
        FaultCase{"PortalCornersOutOfOrder", {{33, "portal 0 1  7 0 4 3"}},
                  "33: portal 0: its corners, in this order, match no opening polygon of sector 0"},
        FaultCase{"PortalTheWrongWayRound", {{33, "portal 0 1  3 0 4 7"}},
                  "33: portal 0: its normal points away from its front sector 0 (list its corners the other way "
                  "round)"},
        FaultCase{"PortalSectorsSwapped", {{33, "portal 1 0  7 4 0 3"}},
                  "33: portal 0: its normal points away from its front sector 1 (list its corners the other way "
                  "round)"},
        FaultCase{"PortalToAMissingSector", {{33, "portal 0 2  7 4 0 3"}},
                  "33: portal 0 names sector 2, but the map has 2 sectors"},
        FaultCase{"PortalToItself", {{33, "portal 0 0  7 4 0 3"}}, "33: portal 0 joins sector 0 to itself"},
        FaultCase{"PortalWithTwoCorners", {{33, "portal 0 1  7 4"}},
                  "33: a portal needs 3 to 64 corners, this one has 2"},
        FaultCase{"PortalCornerMissing", {{33, "portal 0 1  7 4 0 12"}},
                  "33: portal 0: corner 3 names vertex 12, but the map has 12 vertices"},
        FaultCase{"OpeningWithoutPortal", {{30, "polygon wall1 opening 255  11 -3 1  10 3 1  8 3 -1  9 -3 -1"}},
                  "30: polygon 3 of sector 1 is an opening, but no portal lies in it (make it a wall, or add the "
                  "portal)"},
        FaultCase{"MirrorPolygonWithoutMirror",
                  {{30, "polygon wall1 mirror 64  11 -3 1  10 3 1  8 3 -1  9 -3 -1"}},
                  "30: polygon 3 of sector 1 is a mirror polygon, but no mirror has it as its surface (make it a "
                  "wall, or add the mirror)"},
        FaultCase{"TwoPortalsInOneOpening",
                  {{18, "portals 0 1"}, {26, "portals 0 1"}, {0, "portal 0 1  7 4 0 3"}},
                  "34: portal 1 lies in polygon 4 of sector 0, where portal or mirror 0 lies already"},
        FaultCase{"PortalMissingFromAList", {{18, "portals"}},
                  "18: the portal list of sector 0 lacks portal 0, which borders that sector"},
        FaultCase{"MirrorMissingFromItsList",
                  {{30, "polygon wall1 mirror 64  11 -3 1  10 3 1  8 3 -1  9 -3 -1"}, {0, "mirror 1 3  11 10 8 9"}},
                  "26: the portal list of sector 1 lacks mirror 1, which borders that sector"},
        FaultCase{"NoPortalList", {{26, nullptr}},
                  "25: sector 1 has no portal list, but portal 0 borders it (add 'portals 0 ...')"},
        FaultCase{"ListNamesAMissingPortal", {{18, "portals 0 1"}},
                  "18: the portal list of sector 0 names portal 1, but the map has 1 portals and mirrors"},
        FaultCase{"ListNamesAPortalTwice", {{18, "portals 0 0"}}, "18: the portal list of sector 0 names portal 0 twice"},
        FaultCase{"ListNamesAForeignMirror",
                  {{26, "portals 0 1"},
                   {30, "polygon wall1 mirror 64  11 -3 1  10 3 1  8 3 -1  9 -3 -1"},
                   {0, "mirror 1 3  11 10 8 9"},
                   {18, "portals 0 1"}},
                  "18: the portal list of sector 0 names portal 1, which does not border that sector"},
        FaultCase{"MirrorOnAWall",
                  {{26, "portals 0 1"}, {0, "mirror 1 3  11 10 8 9"}},
                  "34: mirror 1: polygon 3 of sector 1 is not a mirror polygon"},
        FaultCase{"MirrorBesideItsSurface",
                  {{26, "portals 0 1"},
                   {30, "polygon wall1 mirror 64  11 -3 1  10 3 1  8 3 -1  9 -3 -1"},
                   {0, "mirror 1 3  11 10 8 3"}},
                  "34: mirror 1: its corners, in this order, match no surface polygon of sector 1"},
        FaultCase{"MirrorFacingAway",
                  {{26, "portals 0 1"},
                   {30, "polygon wall1 mirror 64  11 -3 1  10 3 1  8 3 -1  9 -3 -1"},
                   {0, "mirror 1 3  9 8 10 11"}},
                  "34: mirror 1: its normal points away from its front sector 1 (list its corners the other way "
                  "round)"},
        FaultCase{"MirrorSurfaceMissing",
                  {{26, "portals 0 1"}, {0, "mirror 1 6  11 10 8 9"}},
                  "34: mirror 1 names polygon 6 of sector 1, which has 6 polygons"},
        // Lightmaps.
        FaultCase{"LightmapTooLarge", {{2, "texels-per-unit 20"}},
                  "19: polygon 0 of sector 0 needs a lightmap larger than 1024 x 1024 texels (lower "
                  "texels-per-unit or split the polygon)"}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

// A wall split in two where it meets the floor and the ceiling: their edges are covered
// by two edges each, which meet at a corner that lies on them (a T-junction).
TEST_F(MapFileTest, TJunctionsCloseASector)
{
    const std::string text = Edited({{16, "vertex 60 10 -20\nvertex 60 -10 0\nvertex 60 10 0"},
                                     {30, "polygon wall1 wall 255  11 0 0  13 0 0  12 0 0  9 0 0\n"
                                          "polygon wall1 wall 255  13 0 0  10 0 0  8 0 0  12 0 0"}});
    CPortalMap map;
    CMapDescription description;
    CMapFileLoader loader;
    ASSERT_EQ(LoadBoxes(text, loader, map, description), CMapFileLoader::Result::Loaded) << loader.GetError();
    // Sector 1 has six polygons in the base, and splitting one wall makes seven.
    EXPECT_EQ(map.GetSector(1)->polygonCount, 7);
}

// Big files, made in code.
struct LimitCase {
    // Like a fault case, but with the whole text given, since these files are too large to write
    // as edits of the base. The text is a std::string because it is put together at run time.
    const char* name;
    std::string text;
    const char* message;
};

// Returns the line count times over. The line has to bring its own newline; without one the copies
// run together on a single line, which the case with 65 corners makes use of.
std::string Repeated(const std::string& line, int count)
{
    std::string text;
    // Reserving the full size up front avoids regrowing a string that reaches about 17 million
    // bytes in the largest case.
    text.reserve(line.size() * static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        text += line;
    return text;
}

class MapFileLimitTest : public MapFileTest, public ::testing::WithParamInterface<LimitCase> {};

// The same promise as for the small faults: one message and no sector built, even when the limit
// is passed only after many valid statements.
TEST_P(MapFileLimitTest, OneMessageAndNoMap)
{
    const LimitCase& c = GetParam();
    CPortalMap map;
    CMapDescription description;
    CMapFileLoader loader;
    EXPECT_EQ(LoadBoxes(c.text, loader, map, description), CMapFileLoader::Result::Failed);
    EXPECT_EQ(loader.GetError(), std::string("boxes.txt:") + c.message);
    EXPECT_EQ(map.sectorCount, 0);
}

const std::string kHeader = "orvane-map 1\ntexels-per-unit 1\n";

// count copies of map 1's first box, 16 times larger, side by side and without an
// opening: each needs 4 Mi lightmap texels (floor and ceiling 1024 x 1024, four walls
// 1024 x 512) at one texel per unit.
std::string LargeBoxes(int count)
{
    // Writes the vertices of all boxes first and the sectors after them, so that box b owns the
    // vertices 8b to 8b + 7.
    std::string text = kHeader;
    for (int box = 0; box < count; ++box)
        for (int v = 0; v < 8; ++v) {
            const char* const* line = &kBoxes[4 + v];
            float x = 0, y = 0, z = 0;
            std::sscanf(*line, "vertex %f %f %f", &x, &y, &z);
            // Scaled by 16, a box reaches from -480 to 480 in x, 960 units in all. Steps of 1200
            // leave a gap of 240 between neighbours, so the sectors do not overlap.
            text += "vertex " + std::to_string(static_cast<int>(x * 16 + box * 1200)) + " " +
                    std::to_string(static_cast<int>(y * 16)) + " " + std::to_string(static_cast<int>(z * 16)) + "\n";
        }
    for (int box = 0; box < count; ++box) {
        text += "sector\n";
        for (int line = 18; line < 24; ++line) {
            std::istringstream words(kBoxes[line]);
            std::string word, texture, role;
            // Reads the keyword, texture, role and alpha; the second read into word takes the
            // alpha and drops it. The role is dropped as well and written as wall, because the
            // base's opening would need a portal.
            words >> word >> texture >> role >> word;
            text += "polygon " + texture + " wall 255";
            int vertex = 0;
            float u = 0, v = 0;
            // Each corner is three numbers. The vertex is shifted to this box's own eight, and the
            // texture coordinates are read only to get past them and written as 0 0. The loop ends
            // when the line has no more numbers.
            while (words >> vertex >> u >> v)
                text += " " + std::to_string(vertex + 8 * box) + " 0 0";
            text += "\n";
        }
    }
    return text;
}

INSTANTIATE_TEST_SUITE_P(
    MapFiles, MapFileLimitTest,
    ::testing::Values(
        LimitCase{"Vertices", kHeader + Repeated("vertex 1 2 3\n", 100001), "100003: more than 100000 vertices"},
        LimitCase{"Sectors", kHeader + Repeated("sector\n", 65537), "65539: more than 65536 sectors"},
        LimitCase{"Lights", kHeader + Repeated("light 0 0 0 255 255 255 1 40 on\n", 17), "19: more than 16 lights"},
        LimitCase{"PolygonsInASector",
                  kHeader + "vertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\nsector\n" +
                      Repeated("polygon - wall 255  0 0 0  1 0 0  2 0 0\n", 129),
                  "135: more than 128 polygons in one sector or 262144 in all"},
        LimitCase{"CornersOfAPolygon", kHeader + "sector\npolygon - wall 255 " + Repeated(" 0 0 0", 65) + "\n",
                  "4: a polygon needs 3 to 64 corners, this one has 65"},
        LimitCase{"LightmapTexelsInAll", LargeBoxes(5),
                  "72: the lightmaps up to polygon 0 of sector 4 need more than 16777216 texels in all (lower "
                  "texels-per-unit)"},
        LimitCase{"LongLine", kHeader + "# " + std::string(4095, 'x') + "\n", "3: line longer than 4096 characters"},
        LimitCase{"LargeFile", kHeader + Repeated("#" + std::string(99, 'x') + "\n", 170000),
                  "1: the file is larger than 16 MiB"}),
    [](const ::testing::TestParamInfo<LimitCase>& info) { return info.param.name; });

// Keeps the format document honest: its examples are cut out of the Markdown and loaded like map
// files.
TEST_F(MapFileTest, TheExamplesOfTheFormatDocumentLoad)
{
    const std::string document = ReadText(std::string(ORVANE_MAPS_DIR) + "/../docs/map-format.md");
    std::vector<std::string> examples;
    // Looks for a code fence directly followed by the header line, which skips code blocks that
    // hold something else or only part of a map.
    for (size_t begin = document.find("```\norvane-map 1"); begin != std::string::npos;
         begin = document.find("```\norvane-map 1", begin + 3)) {
        // The search for the closing fence starts three characters on, past the opening one, which
        // it would otherwise find again.
        const size_t end = document.find("```", begin + 3);
        ASSERT_NE(end, std::string::npos);
        // Skips the opening fence and its newline, four characters. The newline before the closing
        // fence stays in, which is needed for the word-for-word comparison with the fixture file.
        examples.push_back(document.substr(begin + 4, end - begin - 4));
    }
    // The two arrays of expected counts below have one entry for each example, so a third example
    // needs an entry in both.
    ASSERT_EQ(examples.size(), 2u);
    // The second is the corridor fixture, word for word.
    EXPECT_EQ(examples[1], ReadText(std::string(ORVANE_FIXTURES_DIR) + "/maps/l-corridor.txt"));
    const int sectors[] = {2, 3};
    const int portals[] = {2, 3};
    for (size_t i = 0; i < examples.size(); ++i) {
        SCOPED_TRACE(i);
        CPortalMap map;
        CMapDescription description;
        CMapFileLoader loader;
        ASSERT_EQ(loader.LoadText("example.txt", examples[i].data(), examples[i].size(), map, description),
                  CMapFileLoader::Result::Loaded)
            << loader.GetError();
        EXPECT_TRUE(loader.GetWarnings().empty());
        EXPECT_EQ(map.sectorCount, sectors[i]);
        ASSERT_EQ(map.portalCount, portals[i]);
        // In both examples the mirror is the last of the portals and mirrors, and its surface is
        // polygon 5 of its front sector. An example that lists them in another order fails here.
        const CPortal& mirror = map.portals[map.portalCount - 1];
        EXPECT_TRUE(mirror.mirror);
        EXPECT_EQ(mirror.surface, map.GetSector(mirror.frontSector)->GetPolygon(5));
        // The start position has to lie in sector 0 in both examples.
        EXPECT_TRUE(map.GetSector(0)->Contains(description.start.position, map.vertices));
    }
}

// An unknown texture name does not stop a load: the polygon gets a null texture and the loader
// keeps a warning.
TEST_F(MapFileTest, ATextureTheTableLacksIsAWarningAndTheMapDrawsWithoutIt)
{
    CPortalMap map;
    CMapDescription description;
    CMapFileLoader loader;
    const std::string text = Edited({{21, "polygon marble wall 255  5 0 0  6 4 0  2 4 2  1 0 2"},
                                     {29, "polygon marble wall 255  7 0 0  11 4 0  9 4 2  3 0 2"}});
    ASSERT_EQ(LoadBoxes(text, loader, map, description), CMapFileLoader::Result::Loaded) << loader.GetError();
    EXPECT_EQ(loader.GetWarnings(),
              std::vector<std::string>{"boxes.txt:21: texture 'marble' is not in the texture table; drawn without "
                                       "texture"});
    EXPECT_EQ(map.GetSector(0)->GetPolygon(2)->texture, nullptr);
    EXPECT_EQ(map.GetSector(1)->GetPolygon(2)->texture, nullptr);
    // A neighbouring polygon with a known name still gets its texture from the table.
    EXPECT_EQ(map.GetSector(0)->GetPolygon(1)->texture, g_textureTable.Find("wall1"));
}

// A missing file has a result of its own, apart from Failed, and leaves the error text empty, so a
// caller can tell an absent map from a broken one.
TEST_F(MapFileTest, AMissingFileIsNoFault)
{
    CPortalMap map;
    CMapDescription description;
    CMapFileLoader loader;
    EXPECT_EQ(loader.Load("no-such-folder/map3.txt", map, description), CMapFileLoader::Result::Missing);
    EXPECT_EQ(loader.GetError(), "");
    EXPECT_EQ(map.sectorCount, 0);
}

// A map path that is not a regular file: a FIFO without a writer, a folder, a character
// device. Each is refused at once with its reason; the FIFO does not wait for a writer.
TEST_F(MapFileTest, SpecialFilesAreRefusedAndNeverBlock)
{
    // The process id in the name keeps test processes that run at the same time in one folder from
    // meeting each other's files.
    const std::string fifo = "scratch-" + std::to_string(getpid()) + "-fifo.txt";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string folder = "scratch-" + std::to_string(getpid()) + "-folder.txt";
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    for (const std::string& path : {fifo, folder, std::string("/dev/zero")}) {
        CPortalMap map;
        CMapDescription description;
        CMapFileLoader loader;
        // The load runs on a thread of its own because opening a FIFO for reading normally waits
        // until a writer appears; on the test's thread that would hang the whole run instead of
        // failing one test.
        std::future<CMapFileLoader::Result> load =
            std::async(std::launch::async, [&] { return loader.Load(path, map, description); });
        // Five seconds is only the limit for a load that hangs; one that refuses the file at once
        // ends the wait immediately.
        if (load.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
            // Give the blocked open its writer so that the thread can end.
            close(open(path.c_str(), O_WRONLY));
            // The thread uses the path, map, description and loader of this round by reference, so
            // it must have ended before they go out of scope.
            load.wait();
            ADD_FAILURE() << path << ": the load waited for a writer";
            continue;
        }
        // The result is Failed and not Missing: the path exists but can't be a map. The message
        // carries the path without a line number, as no line was read.
        EXPECT_EQ(load.get(), CMapFileLoader::Result::Failed) << path;
        EXPECT_EQ(loader.GetError(), path + ": not a regular file");
        EXPECT_EQ(map.sectorCount, 0);
    }
    unlink(fifo.c_str());
    rmdir(folder.c_str());
}

// Turns each newline into carriage return and newline. The input must hold no carriage returns, or
// a line would end in two of them; the test below asserts that first.
std::string WithCrlf(const std::string& text)
{
    std::string crlf;
    for (char c : text)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return crlf;
}

// Every shipped map, the base of the fault cases and a faulty edit of it: the CRLF twin of
// each file loads into the same map, with the same line numbers and the same messages.
TEST_F(MapFileTest, CrlfAndLfTwinsLoadAlike)
{
    std::vector<std::pair<std::string, std::string>> files = {
        {"boxes.txt", Edited({})}, {"boxes.txt", Edited({{24, nullptr}})}};
    for (const char* name : {"map1.txt", "map2.txt", "map3.txt"})
        files.emplace_back(name, ReadText(std::string(ORVANE_MAPS_DIR) + "/" + name));
    for (const std::pair<std::string, std::string>& file : files) {
        SCOPED_TRACE(file.first);
        ASSERT_EQ(file.second.find('\r'), std::string::npos);
        CPortalMap lfMap;
        CPortalMap crlfMap;
        CMapDescription lf;
        CMapDescription crlf;
        CMapFileLoader lfLoader;
        CMapFileLoader crlfLoader;
        const std::string crlfText = WithCrlf(file.second);
        // The result is kept and not required to be Loaded, because one of the texts is faulty on
        // purpose. What counts is that the twin gives the same result, error and warnings.
        const CMapFileLoader::Result result =
            lfLoader.LoadText(file.first, file.second.data(), file.second.size(), lfMap, lf);
        EXPECT_EQ(crlfLoader.LoadText(file.first, crlfText.data(), crlfText.size(), crlfMap, crlf), result);
        EXPECT_EQ(crlfLoader.GetError(), lfLoader.GetError());
        EXPECT_EQ(crlfLoader.GetWarnings(), lfLoader.GetWarnings());
        // Writing both descriptions out compares all the content the format can express in one
        // step. The line numbers kept in the descriptions are compared directly below.
        EXPECT_EQ(CMapFileWriter().Write(crlf, ""), CMapFileWriter().Write(lf, ""));
        EXPECT_EQ(crlf.vertexLines, lf.vertexLines);
        // Asserted because the loop indexes the sectors of both descriptions.
        ASSERT_EQ(crlf.sectors.size(), lf.sectors.size());
        for (size_t s = 0; s < lf.sectors.size(); ++s) {
            EXPECT_EQ(crlf.sectors[s].line, lf.sectors[s].line);
            EXPECT_EQ(crlf.sectors[s].portalsLine, lf.sectors[s].portalsLine);
        }
        EXPECT_EQ(crlfMap.sectorCount, lfMap.sectorCount);
        EXPECT_EQ(crlfMap.portalCount, lfMap.portalCount);
    }
}

// Goes through the writer and the reader only, without building a map, so the extra vertices need
// not belong to a sector.
TEST_F(MapFileTest, WrittenNumbersReadBackToTheSameBits)
{
    CMapDescription description;
    DescribeMap1(description);
    // Values that are hard to carry through text: fractions without an exact decimal form, the
    // smallest normal float and negative zero. 1428.5714f is chosen for its product: times 7 it
    // rounds to 10000, the largest coordinate the reader accepts.
    const float odd[] = {1.0f / 3.0f, 0.1f, -1e-7f, 1428.5714f, 1.17549435e-38f, -0.0f};
    for (float value : odd)
        description.vertices.push_back(CVector(value, -value, value * 7.0f));
    description.sectors[0].polygons[0].corners[0].u = 2.0f / 3.0f;
    description.lights[1].intensity = 0.7f;
    description.texelsPerUnit = 1.1f;
    const std::string text = CMapFileWriter().Write(description, "odd numbers");
    CMapDescription read;
    CMapFileReader reader("odd.txt");
    ASSERT_TRUE(reader.Read(text.data(), text.size(), read)) << reader.GetError();
    ASSERT_EQ(read.vertices.size(), description.vertices.size());
    for (size_t i = 0; i < read.vertices.size(); ++i)
        ExpectSame(read.vertices[i], description.vertices[i], "vertex " + std::to_string(i));
    EXPECT_EQ(read.sectors[0].polygons[0].corners[0].u, 2.0f / 3.0f);
    EXPECT_EQ(read.lights[1].intensity, 0.7f);
    EXPECT_EQ(read.texelsPerUnit, 1.1f);
    // Writing the description that was read gives the same text again, which also covers the
    // fields not compared one by one above.
    EXPECT_EQ(CMapFileWriter().Write(read, "odd numbers"), text);
}

// One start statement: the position, then the view direction, then the up direction, three numbers
// each.
struct StartCase {
    const char* name;
    const char* line;
};

class MapFileStartTest : public MapFileTest, public ::testing::WithParamInterface<StartCase> {};

// The reader makes a start's axes unit and square; written out, those axes read back as
// they were, so a map that is read and written again does not drift.
TEST_P(MapFileStartTest, AWrittenStartReadsBackToTheSameBits)
{
    // Appends the start to the base, so the text is a complete map file.
    const std::string text = Edited({{0, GetParam().line}});
    CMapDescription first;
    CMapFileReader reader("boxes.txt");
    ASSERT_TRUE(reader.Read(text.data(), text.size(), first)) << reader.GetError();
    // Writes the axes the reader has worked out, not the directions of the original line. The
    // second read gets those as its input and must leave them unchanged to the last bit.
    const std::string written = CMapFileWriter().Write(first, "");
    CMapDescription again;
    CMapFileReader rereader("written.txt");
    ASSERT_TRUE(rereader.Read(written.data(), written.size(), again)) << rereader.GetError();
    ExpectSame(again.start.axis0, first.start.axis0, "axis 0");
    ExpectSame(again.start.axis1, first.start.axis1, "axis 1");
    ExpectSame(again.start.axis2, first.start.axis2, "axis 2");
    // The second writing must equal the first, so one pass is enough to reach a form that no
    // longer changes.
    EXPECT_EQ(CMapFileWriter().Write(again, ""), written);
}

// The slanted cases give axes whose parts have no short decimal form. The hardest is
// UpCloseToTheView: the view leans only about 1 in 480 from straight up, so just 0.002 of the up
// direction is left once the part along the view is taken out, and rounding errors weigh some 480
// times more.
INSTANTIATE_TEST_SUITE_P(MapFiles, MapFileStartTest,
                         ::testing::Values(StartCase{"AlongZ", "start 7 2 5  0 0 1  0 1 0"},
                                           StartCase{"Level", "start 7 2 5  .94 0 3  0 1 0"},
                                           StartCase{"Climbing", "start 7 2 5  1 2 3  0 1 0"},
                                           StartCase{"RolledUp", "start 7 2 5  0.3 -0.2 1  0.1 1 0.4"},
                                           StartCase{"NearlyDown", "start 7 2 5  0.001 -1 0.002  1 0 0"},
                                           StartCase{"UpCloseToTheView", "start 7 2 5  0.94358 480 0.33035043  0 1 0"}),
                         [](const ::testing::TestParamInfo<StartCase>& info) { return info.param.name; });

// Follows the camera and keeps the deepest mirror level a pass marked in the stencil.
class CMirrorDepthRecorder : public CViewTrackingRenderer {
public:
    // A pass that marks a mirror raises the stencil from ref to ref + 1, so ref 0 is the first
    // level. Only the largest level is kept, since passes at different depths follow one another.
    void StencilIncrement(uint8_t ref, bool) override
    {
        // The addition is done in int, so a ref of 255 gives 256 and does not wrap to 0.
        if (ref + 1 > deepest)
            deepest = ref + 1;
    }
    // Stays 0 when no mirror was marked at all.
    int deepest = 0;
};

TEST_F(MapFileTest, MapThreeIsARingOfOneHundredCellsWithAHallBetweenFacingMirrors)
{
    CPortalMap map;
    CMapDescription description;
    CMapFileLoader loader;
    ASSERT_EQ(loader.Load(std::string(ORVANE_MAPS_DIR) + "/map3.txt", map, description), CMapFileLoader::Result::Loaded)
        << loader.GetError();
    EXPECT_TRUE(loader.GetWarnings().empty());
    // At least 100 and not exactly: the sectors from number 100 on are not part of the ring.
    ASSERT_GE(map.sectorCount, 100);
    // The ring: cells 0 to 99, each joined by ordinary portals to the cells before and
    // after it, round in one loop, so every cell can be reached two ways.
    constexpr int kRing = 100;
    for (int s = 0; s < kRing; ++s) {
        std::vector<int> ringNeighbours;
        const CSector& sector = *map.GetSector(s);
        for (int k = 0; k < sector.portalCount; ++k) {
            const CPortal& portal = map.portals[sector.portalIndices[k]];
            // A portal names a front and a back sector, and the cell may be either; this picks the
            // one on the other side.
            const int other = portal.frontSector == s ? portal.backSector : portal.frontSector;
            // Mirrors lead to no other cell, and sectors from 100 up are outside the ring, so
            // neither counts as a ring neighbour.
            if (!portal.mirror && other < kRing)
                ringNeighbours.push_back(other);
        }
        std::sort(ringNeighbours.begin(), ringNeighbours.end());
        // Adding kRing before the remainder keeps it from going negative: cell 0 gets (0 + 99) %
        // 100 = 99 and 1. Both lists are sorted, as the order of a cell's portals does not matter
        // here.
        std::vector<int> expected = {(s + kRing - 1) % kRing, (s + 1) % kRing};
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(ringNeighbours, expected) << "cell " << s;
    }
    // Two mirrors in one sector, facing each other.
    std::vector<const CPortal*> mirrors;
    for (int p = 0; p < map.portalCount; ++p)
        if (map.portals[p].mirror)
            mirrors.push_back(&map.portals[p]);
    ASSERT_EQ(mirrors.size(), 2u);
    EXPECT_EQ(mirrors[0]->frontSector, mirrors[1]->frontSector);
    // Unit normals that point exactly against each other have a dot product of -1.
    EXPECT_NEAR(mirrors[0]->normal.Dot(mirrors[1]->normal), -1.0f, 1e-6f);
    // Seen from the start, the reflections nest to the deepest level drawn.
    ASSERT_TRUE(description.hasStart);
    // The camera frame is applied to an identity matrix, and the frustum is made from the same
    // start, so the renderer and the clipping agree on one view.
    CMirrorDepthRecorder renderer;
    renderer.LoadIdentity();
    renderer.ApplyCameraFrame(&description.start);
    CFrustum frustum;
    ViewFrustum(frustum, description.start);
    map.avatar.frame = description.start;
    map.prop.frame = description.start;
    map.Render(&renderer, frustum, -1, true);
    // Mirrors that face each other would reflect without end, so the level reached is the cap
    // itself. A lower number would mean that the view from the start does not reach the full
    // nesting.
    EXPECT_EQ(renderer.deepest, static_cast<int>(CPortalMap::kMaxMirrorDepth));
    // The map counts its current mirror level while it renders; the count has to be back at 0
    // afterwards, or the next frame would begin part of the way to the cap.
    EXPECT_EQ(map.mirrorDepth, 0u);
}

// A numeric facet that writes and reads a decimal comma, as some user locales do.
class CCommaDecimal : public std::numpunct<char> {
protected:
    char do_decimal_point() const override { return ','; }
};

// Switches both the C++ and the C locale to a decimal comma, since number conversions may follow
// either one, then writes and reads a map. The text must still have decimal points.
TEST_F(MapFileTest, NumbersAreReadAndWrittenInTheCLocaleWhateverTheUserLocale)
{
    // The locale takes over the facet and deletes it, so there is no delete here. The call returns
    // the locale in force before, which is kept to put it back.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CCommaDecimal));
    // Copied into a string because setlocale returns a pointer to storage that a later call may
    // overwrite, and such a call follows at once.
    const std::string previousC = std::setlocale(LC_ALL, nullptr);
    // A C locale with a decimal comma when the system has one.
    const bool commaC = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    CMapDescription description;
    DescribeMap2(description);
    const std::string text = CMapFileWriter().Write(description, "");
    CMapDescription read;
    CMapFileReader reader("map2.txt");
    // The outcome is only stored here. ASSERT returns from the test on failure, which before the
    // two restoring calls would leave the comma locale set for the tests that run after this one.
    const bool ok = reader.Read(text.data(), text.size(), read);
    std::setlocale(LC_ALL, previousC.c_str());
    std::locale::global(previous);
    ASSERT_TRUE(ok) << reader.GetError();
    // This line of map 2 has a fraction, the 0.5 in its fourth corner; a writer that followed the
    // locale would have put 0,5 there.
    EXPECT_NE(text.find("polygon dirt1 wall 255  6 0 0  5 1 0  4 1 1  3 0.5 1  2 0 1"), std::string::npos);
    EXPECT_EQ(read.sectors[4].polygons[0].corners[3].u, 0.5f);
    // Without that locale installed, setlocale changes nothing and the C side goes untested; the
    // note makes this visible in the output while the test still passes.
    if (!commaC)
        std::printf("(no de_DE locale on this system: only the C++ global locale was changed)\n");
}

} // namespace

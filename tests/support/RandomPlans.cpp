/*
 * Builds plan text by dropping random shapes on a square grid of cells. Each attempt draws a shape
 * and an origin, and the shape is dropped if it leaves the grid or meets a cell already taken. A
 * shape that fits gets heights and textures, is written as a room and is read back on its own by
 * CPlanReader. Only a room that passes takes its cells and joins the text. The shape functions
 * work in cells relative to their origin; world units appear only when corners are written.
 */
#include "RandomPlans.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "mapfile/PlanDescription.h"
#include "mapfile/PlanReader.h"

namespace {

constexpr int kCell = 4;          // world units a cell
// A step is 4 / 16 = 0.25 world units, which binary fractions hold exactly, so touching corners
// get identical coordinates.
constexpr int kPolygonGrid = 16;  // random polygon corners lie on 1/16 of a cell

struct Shape {
    // Whole cells, even where the outline fills only part of one; this is what keeps rooms from
    // overlapping.
    std::vector<std::pair<int, int>> cells;    // cells taken, relative to the shape's origin
    std::vector<std::pair<double, double>> outline;   // in cells, relative to the origin
};

Shape Rectangle(int w, int h)
{
    Shape s;
    for (int i = 0; i < w; ++i)
        for (int j = 0; j < h; ++j)
            s.cells.push_back({i, j});
    s.outline = {{0, 0}, {double(w), 0}, {double(w), double(h)}, {0, double(h)}};
    return s;
}

// A w x h box without its cw x ch top right corner.
Shape LShape(int w, int h, int cw, int ch)
{
    Shape s;
    // With w = 3, h = 2, cw = 1, ch = 1 only cell (2, 1) is left out. cw and ch must be at least 1
    // and less than w and h, or corners of the outline coincide.
    for (int i = 0; i < w; ++i)
        for (int j = 0; j < h; ++j)
            if (i < w - cw || j < h - ch)
                s.cells.push_back({i, j});
    s.outline = {{0, 0}, {double(w), 0}, {double(w), double(h - ch)}, {double(w - cw), double(h - ch)},
                 {double(w - cw), double(h)}, {0, double(h)}};
    return s;
}

// A 3 x h box without the top of its middle column, depth d.
Shape UShape(int h, int d)
{
    Shape s;
    // With h = 3, d = 2 the middle column keeps only j = 0, giving 7 cells. d must stay below h,
    // since that remaining part joins the two arms.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < h; ++j)
            if (i != 1 || j < h - d)
                s.cells.push_back({i, j});
    s.outline = {{0, 0}, {3, 0}, {3, double(h)}, {2, double(h)}, {2, double(h - d)},
                 {1, double(h - d)}, {1, double(h)}, {0, double(h)}};
    return s;
}

// A polygon in one cell standing on part of its bottom edge, star-shaped about a point
// of that edge: corners at sorted angles in (0, pi) and random distances.
Shape StandingPolygon(std::mt19937& random)
{
    Shape s;
    s.cells = {{0, 0}};
    // From 1 to 15, so the base edge never reaches a corner of the cell.
    std::uniform_int_distribution<int> grid(1, kPolygonGrid - 1);
    int a = grid(random), b = grid(random);
    while (a == b)
        b = grid(random);
    // With a < b the base runs towards higher x, and the rising angles then carry the outline on
    // counter-clockwise in (x, z).
    if (a > b)
        std::swap(a, b);
    const double cx = 0.5 * (a + b) / kPolygonGrid;
    const int count = std::uniform_int_distribution<int>(1, 7)(random);
    std::vector<double> angles;
    // The range stays clear of 0 and pi, so the sine is positive and 1 / dz below is finite.
    for (int k = 0; k < count; ++k)
        angles.push_back(std::uniform_real_distribution<double>(0.15, 3.0)(random));
    std::sort(angles.begin(), angles.end());
    s.outline = {{double(a) / kPolygonGrid, 0}, {double(b) / kPolygonGrid, 0}};
    for (double angle : angles) {
        const double reach = std::uniform_real_distribution<double>(0.2, 0.95)(random);
        // Within the cell: scaled down to reach the nearest side along this direction.
        const double dx = std::cos(angle), dz = std::sin(angle);
        // Distance from (cx, 0) to the cell's side along the angle. For a = 4, b = 10, cx is
        // 0.4375; at 45 degrees the top is 1.414 away but the right side 0.795, so limit is 0.795.
        // A reach of 0.8 gives (0.8875, 0.45), rounded to (14/16, 7/16).
        double limit = 1.0 / dz;
        if (dx > 0)
            limit = std::min(limit, (1.0 - cx) / dx);
        if (dx < 0)
            limit = std::min(limit, -cx / dx);
        const double x = cx + dx * reach * limit, z = dz * reach * limit;
        // Rounding can put corners on one another or on the base line, so the outline is not sure
        // to be simple; RandomPlanText has the room read before keeping it.
        s.outline.push_back({std::round(x * kPolygonGrid) / kPolygonGrid, std::round(z * kPolygonGrid) / kPolygonGrid});
    }
    return s;
}

std::string Number(double value)
{
    char text[32];
    // Six digits write multiples of 0.25 exactly below 10000, without trailing zeros: 11.5 gives
    // "11.5" and 4 gives "4".
    std::snprintf(text, sizeof(text), "%.6g", value);
    return text;
}

// Whether the room's text alone reads as a valid plan room.
bool IsValidRoom(const std::string& room)
{
    // The reader takes whole plans, so the room gets the same two header lines as the final text.
    const std::string text = "orvane-plan 1\ntexels-per-unit 1\n" + room;
    CPlanReader reader("room");
    CPlanDescription plan;
    return reader.Read(text.data(), text.size(), plan);
}

} // namespace

std::string RandomPlanText(std::mt19937& random, int size)
{
    std::vector<bool> taken(size_t(size * size), false);
    std::string rooms;
    const char* const textures[] = {"wall1", "stone", "grass1", "dirt1", "ground1"};
    std::uniform_int_distribution<int> texture(0, 4);
    // A fixed number of tries, 48 for size 4, so the loop ends however full the grid is; cells may
    // stay empty.
    const int attempts = 3 * size * size;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        Shape shape;
        switch (std::uniform_int_distribution<int>(0, 3)(random)) {
        case 0:
            shape = Rectangle(std::uniform_int_distribution<int>(1, 3)(random), std::uniform_int_distribution<int>(1, 3)(random));
            break;
        case 1: {
            const int w = std::uniform_int_distribution<int>(2, 3)(random);
            const int h = std::uniform_int_distribution<int>(2, 3)(random);
            shape = LShape(w, h, std::uniform_int_distribution<int>(1, w - 1)(random),
                           std::uniform_int_distribution<int>(1, h - 1)(random));
            break;
        }
        case 2: {
            const int h = std::uniform_int_distribution<int>(2, 3)(random);
            shape = UShape(h, std::uniform_int_distribution<int>(1, h - 1)(random));
            break;
        }
        default:
            shape = StandingPolygon(random);
        }
        const int ox = std::uniform_int_distribution<int>(0, size - 1)(random);
        const int oz = std::uniform_int_distribution<int>(0, size - 1)(random);
        bool free = true;
        for (const auto& cell : shape.cells) {
            const int x = ox + cell.first, z = oz + cell.second;
            // The bounds are tested before the index is used. Only the upper ones matter, as
            // origins and cell offsets are never negative.
            free = free && x < size && z < size && !taken[size_t(z * size + x)];
        }
        if (!free)
            continue;
        const double floor = 0.5 * std::uniform_int_distribution<int>(0, 6)(random);
        const double height = std::uniform_int_distribution<int>(1, 5)(random);
        std::string room = "room " + Number(floor) + " " + Number(floor + height) + " " +
                           textures[texture(random)] + " " + textures[texture(random)] + " " +
                           textures[texture(random)] + "\n";
        // Either way round.
        if (random() % 2 == 0)
            std::reverse(shape.outline.begin(), shape.outline.end());
        // Corner 14/16 of a shape at ox = 2 becomes 4 x 2.875 = 11.5.
        for (const auto& corner : shape.outline)
            room += "corner " + Number(kCell * (ox + corner.first)) + " " + Number(kCell * (oz + corner.second)) + "\n";
        if (!IsValidRoom(room))
            continue;
        // Marked only after the room has passed, so a rejected shape leaves its cells free for
        // later attempts.
        for (const auto& cell : shape.cells)
            taken[size_t((oz + cell.second) * size + ox + cell.first)] = true;
        rooms += room;
    }
    // Every attempt may have been rejected; one square room keeps the plan from being empty.
    if (rooms.empty())
        rooms = "room 0 4 - - -\ncorner 0 0\ncorner 4 0\ncorner 4 4\ncorner 0 4\n";
    return "orvane-plan 1\ntexels-per-unit 1\n" + rooms;
}

/*
 * Describes the main dialog as constant data: one table row per control, wrapped in a template
 * with caption, size and font. CDemoDlg passes the template to its base class and later addresses
 * the controls by the ids given here. Ids, row order and group flags therefore have to stay in
 * step with the data exchange, the message map and the list of initially checked buttons.
 */
#include "app/DemoDlgTemplate.h"

#include <iterator>

namespace {

using Item = CDialogItem;
// For captions and frames that no code addresses.
constexpr int kNoId = CDialogItem::kNoId;
// One-letter names keep each row of the table on a single line; flags are combined with a bitwise
// or.
constexpr int G = CDialogItem::kGroup;
constexpr int T = CDialogItem::kTabStop;
constexpr int D = CDialogItem::kDisabled;
constexpr int N = CDialogItem::kNotify;

// Radio buttons and check boxes have no entry in the dialog's message map. Where the dialog uses
// their state, it reads it by data exchange or GetCheck.
constexpr Item::Kind kRadio = Item::kAutoRadioButton;
constexpr Item::Kind kCheck = Item::kAutoCheckBox;
constexpr Item::Kind kPush = Item::kPushButton;
constexpr Item::Kind kGroupBox = Item::kGroupBox;
constexpr Item::Kind kText = Item::kStaticText;
constexpr Item::Kind kView = Item::kViewFrame;

// Row order matters. A radio group starts at a row flagged G, and a button's value is its position
// from there, not its id: "Red" (1032) is 1 and "Green" (1031) is 2, because "Red" comes first.
// Moving a row changes what the demos receive. The group boxes are separate rows that merely
// surround their buttons: "Portal Maps" spans x 425 to 532, just enough for "Test frustum", which
// ends at 530. The view carries N because its clicks are handled as command 1017, and "Stop"
// starts disabled until a demo enables it.
const CDialogItem kItems[] = {
    // id     kind       text            x    y    cx   cy  flags
    {1010,  kRadio,    "Picture",      429, 177,  34, 10, G},
    {1011,  kRadio,    "Explosion",    429, 187,  45,  8, 0},
    {1014,  kRadio,    "Bullet Hole",  429, 197,  36,  9, 0},
    {1015,  kRadio,    "Blood",        475, 177,  32,  9, 0},
    {1028,  kRadio,    "Alien Blood",  475, 187,  49,  9, 0},
    {1029,  kRadio,    "Crack",        475, 197,  45,  9, 0},
    {1030,  kRadio,    "White",        431, 226,  35, 10, G},
    {1032,  kRadio,    "Red",          431, 237,  35, 10, 0},
    {1031,  kRadio,    "Green",        469, 226,  35, 10, 0},
    {1033,  kRadio,    "Blue",         469, 237,  35, 10, 0},
    {1034,  kRadio,    "Decal",        431, 135,  34, 13, G},
    {1035,  kRadio,    "Lightmap",     465, 135,  44, 13, 0},
    {1036,  kRadio,    "Ball",         431, 146,  38, 13, 0},
    {1012,  kRadio,    "OpenGL",       515,  16,  41, 11, G},
    {1013,  kRadio,    "DirectX 8",    515,  27,  53, 13, 0},
    {1002,  kCheck,    "Check1",       527, 173,  36, 13, T},
    {1003,  kCheck,    "Check2",       527, 185,  40, 13, T},
    {kNoId, kGroupBox, "Decal",        425, 165, 144, 49, 0},
    {kNoId, kGroupBox, "API",          511,   7,  58, 39, 0},
    {1016,  kPush,     "Button1",      439,  30,  43, 15, T},
    {1017,  kView,     "",               7,   7, 415, 263, N},
    {1018,  kPush,     "Test GL",      426,  78,  43, 15, T},
    {1019,  kPush,     "Stop",         478, 108,  42, 15, T | D},
    {1020,  kText,     "Testing!!!",   457,  97,  89, 10, G},
    {1021,  kPush,     "Button4",      439,  14,  40, 14, T},
    {1022,  kPush,     "Spin Cube",    472,  79,  43, 13, T},
    {1023,  kText,     "",              20, 285, 396, 24, G},
    {1024,  kPush,     "Rolling Ball", 521,  78,  46, 14, T},
    {1025,  kPush,     "Click Screen", 426,  60,  44, 12, T},
    {1026,  kPush,     "Decals",       473,  60,  40, 13, T},
    {kNoId, kText,     "Info:",          5, 285,  13, 10, G},
    {kNoId, kText,     "Debug:",         5, 310,  24, 10, G},
    {1027,  kText,     "",              25, 310, 392, 18, G},
    {kNoId, kGroupBox, "Color",        425, 216,  87, 36, 0},
    {kNoId, kGroupBox, "Click mode",   425, 127,  88, 36, 0},
    {kNoId, kGroupBox, "Portal Maps",  425, 255, 107, 65, 0},
    {1037,  kRadio,    "Map 1",        430, 265,  36, 10, G},
    {1038,  kRadio,    "Map 2",        430, 275,  36, 10, 0},
    {1039,  kRadio,    "Map 3",        430, 285,  36, 10, 0},
    {1040,  kRadio,    "Map 4",        430, 295,  36, 10, 0},
    {1041,  kRadio,    "Map 5",        430, 305,  36, 10, 0},
    {1042,  kPush,     "Portal Map",   535, 115,  40, 15, T},
    {1043,  kCheck,    "Light 1",      475, 265,  40, 10, T},
    {1044,  kCheck,    "Light 2",      475, 275,  40, 10, T},
    {1045,  kCheck,    "Test frustum", 475, 290,  55, 10, T},
    {1046,  kText,     "MANEUVER OFF",   5, 270,  60, 10, G},
};

constexpr int kDialogId = 102;
constexpr int kFontPoints = 8;

}  // namespace

// The item count comes from the table itself, so a new row needs no change here. The template
// refers to kItems, which exists for the whole run.
const CDialogTemplate g_demoDlgTemplate = {
    kDialogId, "Orvane", 583, 343, kFontPoints, kItems, static_cast<int>(std::size(kItems)),
};

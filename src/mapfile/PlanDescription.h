#pragma once

#include <string>
#include <vector>

#include "mapfile/PlanPoint.h"
#include "mapfile/MapDescription.h"

// A floor plan as plain data: rooms drawn in the x-z plane with their heights and
// textures, and the settings a map takes over unchanged (lights, ambient colour,
// lightmap resolution, start). What CPlanReader reads and CPlanCompiler turns into a map
// description. Coordinates and heights are in steps of 1/CPlanPoint::kStepsPerUnit;
// line numbers name the plan line an item came from.
struct CPlanDescription {
    // A corner of a room and the wall from it to the next corner.
    struct Corner {
        CPlanPoint point;
        std::string texture;        // the wall's texture; empty for none
        bool mirror = false;        // the wall is a mirror, drawn with alpha over its reflection
        int alpha = 255;
        int line = 0;
    };

    struct Room {
        int64_t floor = 0;          // floor and ceiling heights (y), floor < ceiling
        int64_t ceiling = 0;
        std::string floorTexture;   // empty for none
        std::string ceilingTexture;
        std::string wallTexture;    // of the openings between the room's own sectors
        std::vector<Corner> corners;
        int line = 0;
    };

    std::vector<Room> rooms;
    float textureSize = 4.0f;       // world units one repeat of a texture covers
    // Taken over by the map as they are (their meaning is the map description's).
    float texelsPerUnit = 1.0f;
    CColor ambientColor{0, 0, 0};
    std::vector<CMapDescription::Light> lights;
    bool hasStart = false;
    CObjectFrame start;
    int startLine = 0;
};

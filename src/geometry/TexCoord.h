#pragma once

// A texture or lightmap coordinate pair.
struct CTexCoord {
    float u;
    float v;
};

#pragma once

#include <cstddef>
#include <cstdint>

#include "math/Color.h"
#include "texture/TexelRect.h"
#include "texture/TextureHandle.h"

// One named texture: a BMP file texture, a dynamic pixel buffer (lightmaps) or a render
// target. Owns its pixels and its API texture object.
// apiType: 0 = none, 1 = OpenGL, 2 = second API kind (release only).
class CTextureBudget;

class CTexture {
public:
    char name[50];
    char fileName[50];
    int format;            // 1 = colour, 3 = alpha taken from the file's blue channel
    int source;            // 1 = BMP file
    uint32_t glTexture;    // 0 = none
    ITextureHandle* apiTexture;
    uint8_t* pixels;       // width * height * 4: RGBA (file) or BGRA (dynamic)
    uint8_t usable;
    uint8_t uploaded;
    int width;
    int height;
    float widthF;
    float heightF;
    uint8_t mipmaps;
    uint8_t dynamic;
    uint8_t renderTarget;
    float texelsPerUnit;   // dynamic textures: scales the radius of AddLightSpot
    uint8_t dirty;
    // UploadDynamic calls that uploaded texels: copies of them elsewhere (an atlas) are
    // out of date while theirs is lower.
    uint32_t dynamicUploads;
    uint8_t pooled;
    CTextureBudget* budget;  // charged for the file texels Load keeps; null: no limit
    size_t budgetBytes;      // what this texture's pixels hold of the budget

    CTexture();
    CTexture(const CTexture&) = delete;
    CTexture& operator=(const CTexture&) = delete;
    // Release with the API kind of the current renderer.
    virtual ~CTexture();

    // Copies the names (at most 49 characters each) and stores format, mipmaps and source.
    void Define(const char* name, const char* fileName, int format, uint8_t mipmaps, int source);
    // Reads fileName into pixels. False (nothing kept) when pixels already exist or the
    // file is missing or not an uncompressed 24-bit bottom-up BMP within the size limits.
    // With a budget, the texels (a third more with mipmaps) are reserved in it before
    // they are allocated; when they do not fit in what is left, the file is left out:
    // usable is cleared and standard error names the file and the budget.
    bool Load();
    // Creates the GL texture from the file (loading it first); a failed load clears usable.
    // Fixed-function OpenGL only (the shader renderer uploads its textures itself): not
    // in the OpenGL ES build.
    void Upload();
    // For a dynamic texture without a buffer: stores the sizes and texelsPerUnit and
    // allocates width * height BGRA texels (not cleared), marking dirty. Otherwise, or for
    // sizes outside 1..kMaxTexelDimension, nothing happens.
    void AllocateDynamic(int width, int height, float texelsPerUnit);
    // Writes every texel of a dynamic buffer as blue, green, red, 0; marks dirty always.
    void Fill(CColor color);
    // Adds a spot at (u, v) in 0..1 whose colour falls off linearly to nothing at radius
    // world units (radius * texelsPerUnit texels); channels add up, capped at 255.
    // Returns the texels it visited (empty when none, or without a dynamic buffer).
    CTexelRect AddLightSpot(float u, float v, float radius, CColor color);
    // Uploads a dirty dynamic buffer as a clamped GL_RGB texture from BGRA; sets usable and
    // counts the upload in dynamicUploads. Fixed-function OpenGL only, as Upload.
    void UploadDynamic();
    // Stores the sizes; with OpenGL (apiType 1) creates an empty clamped GL_RGB texture
    // (not in the OpenGL ES build, where the caller makes its own).
    void CreateRenderTarget(int apiType, int width, int height);
    // Deletes the texture object of the given API kind; clears uploaded.
    void ReleaseApiTexture(int apiType);
    // Frees the pixel buffer and gives its bytes back to the budget.
    void FreePixels();
    // ReleaseApiTexture, then FreePixels: back to defined but not loaded.
    void Release(int apiType);
};

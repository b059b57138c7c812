#pragma once

#include <cstdint>

#include "math/Color.h"

// Release interface of a texture handle of the second rendering API kind (apiType 2).
class ITextureHandle {
public:
    virtual ~ITextureHandle() {}
    virtual void Release() = 0;
};

// One named texture: a BMP file texture, a dynamic pixel buffer (lightmaps) or a render
// target. Owns its pixels and its API texture object.
// apiType: 0 = none, 1 = OpenGL, 2 = second API kind (release only).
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
    uint8_t pooled;

    CTexture();
    CTexture(const CTexture&) = delete;
    CTexture& operator=(const CTexture&) = delete;
    // Release with the API kind of the current renderer.
    virtual ~CTexture();

    void Define(const char* name, const char* fileName, int format, uint8_t mipmaps, int source);
    // Reads fileName into pixels. False (nothing kept) when pixels already exist or the
    // file is missing or not an uncompressed 24-bit bottom-up BMP within the size limits.
    bool Load();
    // Creates the GL texture from the file (loading it first); a failed load clears usable.
    void Upload();
    void AllocateDynamic(int width, int height, float texelsPerUnit);
    void Fill(CColor color);
    void AddLightSpot(float u, float v, float radius, CColor color);
    void UploadDynamic();
    void CreateRenderTarget(int apiType, int width, int height);
    void ReleaseApiTexture(int apiType);
    void FreePixels();
    void Release(int apiType);
};

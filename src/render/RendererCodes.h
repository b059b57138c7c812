#pragma once

// The int codes of the CRenderer interface and of the textures it draws, named once for
// every caller and every renderer.

// GetApiType: which API a renderer (and so a texture's API object) belongs to.
constexpr int kApiNone = 0;
constexpr int kApiOpenGL = 1;
// A renderer whose textures keep their API object behind CTexture::apiTexture.
constexpr int kApiSecond = 2;

// SetBlendMode. Codes from kBlendModeCount up (and negative ones) change nothing.
constexpr int kBlendNone = 0;
// Source alpha over the destination: the state after Initialize.
constexpr int kBlendAlpha = 1;
// The source weighted by its alpha added to the destination.
constexpr int kBlendAdd = 2;
// The destination darkened by the source alpha.
constexpr int kBlendDarken = 3;
// One minus the destination colour times the source, added: light spots into lightmaps.
constexpr int kBlendScreen = 4;
constexpr int kBlendModeCount = 5;

// SetDepthFunc. Other codes change nothing.
constexpr int kDepthLessEqual = 0;
constexpr int kDepthAlways = 1;

// DrawBlendedQuad modes. Other modes leave the units' combine functions as they were.
// Both textures and the vertex colour multiplied.
constexpr int kQuadModulate = 0;
// The first texture's alpha shape blended toward the second's by the vertex alpha,
// coloured by the vertex colour.
constexpr int kQuadShape = 1;

// CTexture::format.
constexpr int kFormatColour = 1;
// Alpha only, taken from the file's blue channel.
constexpr int kFormatAlpha = 3;

// CTexture::source.
constexpr int kSourceBmp = 1;

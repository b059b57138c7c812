#pragma once

#include "texture/Texture.h"

// A texture that can sit in a CTextureList.
class CTextureNode : public CTexture {
public:
    CTextureNode* prev = nullptr;
    CTextureNode* next = nullptr;
};

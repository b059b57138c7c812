#pragma once

// Release interface of a texture handle of the second rendering API kind (apiType 2).
class ITextureHandle {
public:
    virtual ~ITextureHandle() {}
    // Gives the handle back to its API; the holder forgets it afterwards.
    virtual void Release() = 0;
};

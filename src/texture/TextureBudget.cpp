/*
 * Keeps spent within 0..limit: Reserve compares without adding, and Release stops at zero.
 */
#include "texture/TextureBudget.h"

bool CTextureBudget::Reserve(size_t bytes)
{
    if (bytes > limit - spent)
        return false;
    spent += bytes;
    return true;
}

void CTextureBudget::Release(size_t bytes) { spent -= bytes < spent ? bytes : spent; }

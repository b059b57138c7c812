/*
 * Ties node lifetime to the global pool: other lists hand their nodes to it on destruction, so it
 * must outlive them.
 */
#include "texture/TextureList.h"

#include "math/IntrusiveList.h"

CTextureList::CTextureList() { IntrusiveList::InitSentinels(head, tail); }

CTextureList::~CTextureList()
{
    if (this == &g_texturePool)
        IntrusiveList::DeleteAll(head, tail);
    else
        MoveAllToPool();
}

void CTextureList::MoveAllToPool()
{
    if (this != &g_texturePool)
        IntrusiveList::SpliceToEnd(head, tail, g_texturePool.tail);
}

#include "texture/TextureList.h"

CTextureList::CTextureList()
{
    head.prev = nullptr;
    head.next = &tail;
    tail.prev = &head;
    tail.next = nullptr;
}

CTextureList::~CTextureList()
{
    if (this != &g_texturePool) {
        MoveAllToPool();
        return;
    }
    CTextureNode* node = head.next;
    while (node != &tail) {
        CTextureNode* const next = node->next;
        delete node;
        node = next;
    }
    head.next = &tail;
    tail.prev = &head;
}

void CTextureList::MoveAllToPool()
{
    if (this == &g_texturePool || IsEmpty())
        return;
    CTextureNode* const first = head.next;
    CTextureNode* const last = tail.prev;
    CTextureNode* const poolLast = g_texturePool.tail.prev;
    poolLast->next = first;
    first->prev = poolLast;
    last->next = &g_texturePool.tail;
    g_texturePool.tail.prev = last;
    head.next = &tail;
    tail.prev = &head;
}

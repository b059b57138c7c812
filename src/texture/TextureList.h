#pragma once

#include "texture/TextureNode.h"

// Intrusive doubly linked list of texture nodes between two embedded sentinels.
// Destroying the pool deletes its nodes; destroying any other list moves its nodes,
// in order, to the end of the pool.
class CTextureList {
public:
    CTextureNode head;
    CTextureNode tail;

    CTextureList();
    CTextureList(const CTextureList&) = delete;
    CTextureList& operator=(const CTextureList&) = delete;
    virtual ~CTextureList();

    bool IsEmpty() const { return head.next == &tail; }
    // Moves every node, in order, to the end of g_texturePool; the list becomes empty.
    void MoveAllToPool();
};

extern CTextureList g_texturePool;

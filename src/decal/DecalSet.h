#pragma once

#include "decal/Decal.h"

// Doubly linked list of decals between two sentinel records. Records cycle through
// g_decalPool: taken from its front, released to its end.
class CDecalSet {
public:
    CDecal head;
    CDecal tail;

    CDecalSet();
    CDecalSet(const CDecalSet&) = delete;
    CDecalSet& operator=(const CDecalSet&) = delete;
    // ClearDecals, then ReleaseDecals (the pool deletes its records).
    virtual ~CDecalSet();

    bool IsEmpty() const { return head.next == &tail; }
    // A record from the front of g_decalPool (or new); appended when append.
    CDecal* NewDecal(bool append);
    // Frees every decal's contents; the records stay linked.
    void ClearDecals();
    // Moves all records, in order, to the end of g_decalPool (the pool deletes them).
    void ReleaseDecals();
};

extern CDecalSet g_decalPool;

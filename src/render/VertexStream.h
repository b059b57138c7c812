#pragma once

#include <cstdint>
#include <vector>

#include "render/ShaderGl.h"

// One corner as the shader renderer's vertex shader reads it.
struct CStreamVertex {
    float x, y, z;
    uint8_t r, g, b, a;
    float u0, v0;
    float u1, v1;
};

// Corners gathered on the CPU and drawn from one vertex buffer: Append adds to the pending
// corners, Draw sends them (after the ones sent earlier in the buffer, starting again at
// its beginning on a fresh store when full) and draws them as one primitive list. The CPU
// storage and the buffer grow to the largest batch drawn and are kept, so that drawing
// the same frames again allocates nothing.
class CVertexStream {
public:
    // Creates the vertex array and buffer (context current); false when GL refuses.
    bool Create();
    // Deletes them (context current).
    void Release();

    // Room for count more pending corners, to be written by the caller.
    CStreamVertex* Append(int count);
    int PendingCount() const { return m_pending; }
    // Empties the pending list without drawing.
    void Discard() { m_pending = 0; }
    // Draws the pending corners as mode (GL_TRIANGLES, GL_LINES, GL_POINTS) and empties
    // the list; nothing without any.
    void Draw(GLenum mode);

private:
    static constexpr int kInitialCapacity = 16384;

    std::vector<CStreamVertex> m_vertices;
    int m_pending = 0;
    GLuint m_array = 0;
    GLuint m_buffer = 0;
    // Buffer size in corners and the first one not yet used.
    int m_capacity = 0;
    int m_used = 0;
};

/*
 * Corners collect in CPU memory and reach the GPU in a single buffer that is filled front to back,
 * so successive draws use separate ranges of it. Create must succeed before Draw can show
 * anything; without a buffer, Append still works but Draw only empties the list. Release clears
 * the GL names and counters yet keeps the CPU storage, so Create can be called again.
 */
#include "render/VertexStream.h"

#include <cstddef>

namespace {

void* OffsetOf(size_t offset) { return reinterpret_cast<void*>(offset); }

}  // namespace

bool CVertexStream::Create()
{
    glGenVertexArrays(1, &m_array);
    glGenBuffers(1, &m_buffer);
    if (m_array == 0 || m_buffer == 0) {
        // Either name may have been made alone; Release deletes whichever is nonzero.
        Release();
        return false;
    }
    glBindVertexArray(m_array);
    glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
    m_capacity = kInitialCapacity;
    m_used = 0;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_capacity * sizeof(CStreamVertex)), nullptr,
                 GL_STREAM_DRAW);
    constexpr GLsizei kStride = sizeof(CStreamVertex);
    glEnableVertexAttribArray(0);
    // The attribute records the buffer bound now, so m_buffer must be bound first. Locations 0 to
    // 3 match the vertex shader's inputs.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kStride, OffsetOf(offsetof(CStreamVertex, x)));
    glEnableVertexAttribArray(1);
    // GL_TRUE scales the colour bytes to 0..1, so 255 arrives as 1.0.
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, kStride, OffsetOf(offsetof(CStreamVertex, r)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, kStride, OffsetOf(offsetof(CStreamVertex, u0)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, kStride, OffsetOf(offsetof(CStreamVertex, u1)));
    if (m_vertices.size() < static_cast<size_t>(kInitialCapacity))
        m_vertices.resize(kInitialCapacity);
    m_pending = 0;
    return true;
}

void CVertexStream::Release()
{
    if (m_buffer != 0)
        glDeleteBuffers(1, &m_buffer);
    if (m_array != 0)
        glDeleteVertexArrays(1, &m_array);
    m_buffer = 0;
    m_array = 0;
    m_capacity = 0;
    m_used = 0;
    m_pending = 0;
}

CStreamVertex* CVertexStream::Append(int count)
{
    const size_t needed = static_cast<size_t>(m_pending) + static_cast<size_t>(count);
    if (needed > m_vertices.size())
        m_vertices.resize(needed * 2);
    // The pointer holds only until the next Append, whose resize may move the storage.
    CStreamVertex* const first = m_vertices.data() + m_pending;
    m_pending = static_cast<int>(needed);
    return first;
}

void CVertexStream::Draw(GLenum mode)
{
    if (m_pending == 0)
        return;
    if (m_buffer == 0) {
        m_pending = 0;
        return;
    }
    glBindVertexArray(m_array);
    glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
    if (m_pending > m_capacity) {
        // A live buffer has a nonzero capacity, so the doubling ends: 40000 pending corners take
        // 16384 to 65536.
        while (m_capacity < m_pending)
            m_capacity *= 2;
        // Marking the buffer full forces the branch below to allocate the new size.
        m_used = m_capacity;
    }
    if (m_used + m_pending > m_capacity) {
        // A fresh store: the driver keeps the old one until the draws reading it are done.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_capacity * sizeof(CStreamVertex)), nullptr,
                     GL_STREAM_DRAW);
        m_used = 0;
    }
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(m_used * sizeof(CStreamVertex)),
                    static_cast<GLsizeiptr>(m_pending * sizeof(CStreamVertex)), m_vertices.data());
    glDrawArrays(mode, m_used, m_pending);
    m_used += m_pending;
    m_pending = 0;
}

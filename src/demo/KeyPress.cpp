/*
 * Detects key presses by comparing each sample with the one before it.
 */
#include "demo/KeyPress.h"

void CKeyPress::Reset()
{
    m_wasDown = false;
    m_sampled = false;
}

bool CKeyPress::Sample(bool down)
{
    // Needs the previous sample, so it comes before both members are overwritten.
    const bool pressed = down && !m_wasDown && m_sampled;
    m_wasDown = down;
    m_sampled = true;
    return pressed;
}

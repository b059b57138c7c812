#pragma once

// New presses of one key, sampled once a frame: down now and up at the previous sample.
// The first sample of a run only records the key, so that a key held since before the
// run is no new press.
class CKeyPress {
public:
    void Reset();
    // True when this sample is a new press.
    bool Sample(bool down);

private:
    bool m_wasDown = false;
    bool m_sampled = false;
};

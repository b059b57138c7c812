#pragma once

#include <string>

// Real input events through the X test extension (xdotool), so the program sees them
// exactly as it sees a user's. Keys are X key names ("a", "Escape", "F11").
class CXInput {
public:
    static bool MoveTo(int x, int y);
    static bool Click(int x, int y);
    static bool KeyDown(const std::string& key);
    static bool KeyUp(const std::string& key);
    static bool Key(const std::string& key);
    // Types text into the window with the keyboard focus, one key after another.
    static bool Type(const std::string& text);

private:
    // Runs xdotool with these arguments and waits for it; true on success.
    static bool Run(std::initializer_list<std::string> arguments);
};

#pragma once

#include <memory>

class CDemo;

// The demos by their command-line names, in the order of the demo buttons' help: the
// name, the button that starts the demo in the dialog and a maker for a headless run.
struct CDemoEntry {
    const char* name;
    int buttonId;
    std::unique_ptr<CDemo> (*create)();
};

class CDemoCatalog {
public:
    static constexpr int kCount = 6;
    static const CDemoEntry& Get(int index);
    // Index of the demo with this name; -1 when there is none.
    static int Find(const char* name);
    // "test-gl, spin-cube, ..." for messages.
    static const char* NameList();
};

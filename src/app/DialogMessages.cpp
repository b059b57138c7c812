/*
 * Produces the texts shown by two of the dialog's buttons: a fixed sentence chosen by decal type,
 * and four vector results worked out from constants and formatted by Shown.
 */
#include "app/DialogMessages.h"

#include <cstdio>
#include <iterator>

#include "math/Vector.h"

namespace {

// "Button1" messages by decal type.
constexpr const char* kDecalTypeMessages[] = {
    "Picture is selected", "Explosion is selected", "Bullet Hole is selected",
    "Blood is selected",   "Alien blood is selected", "Crack is selected",
};

std::string Shown(const CVector& v)
{
    char text[128];
    // Five decimals already make each number at least seven characters long, so the width of 5
    // adds no padding: 2 prints as 2.00000. Text beyond the buffer would be cut off, not written
    // past its end.
    std::snprintf(text, sizeof(text), "%5.5f, %5.5f, %5.5f", static_cast<double>(v.x), static_cast<double>(v.y),
                  static_cast<double>(v.z));
    return text;
}

}  // namespace

const char* DialogMessages::DecalType(int decalType)
{
    // The upper bound follows the table, so a message added there is accepted without a change
    // here. Now 5 gives the crack text, while -1 and 6 give null.
    if (decalType >= 0 && decalType < static_cast<int>(std::size(kDecalTypeMessages)))
        return kDecalTypeMessages[decalType];
    return nullptr;
}

std::vector<std::string> DialogMessages::VectorResults()
{
    const CVector a(2.0f, -1.0f, -5.0f);
    const CVector b(-4.0f, 3.0f, 8.0f);
    std::vector<std::string> results;
    results.push_back(Shown(a.Add(b)));
    results.push_back(Shown(a.Subtract(b)));
    CVector assigned(1.0f, 4.0f, 5.0f);
    const CVector made = MakeVector(5.0f, 3.0f, 2.0f);
    // All three components are replaced, so the third text is 5.00000, 3.00000, 2.00000 and
    // nothing of the starting 1, 4, 5 remains.
    assigned.x = made.x;
    assigned.y = made.y;
    assigned.z = made.z;
    results.push_back(Shown(assigned));
    results.push_back(Shown(MakeVector(1.0f, 4.0f, 5.0f).Scale(5.0f)));
    return results;
}

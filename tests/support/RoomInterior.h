#pragma once

#include <random>

class CBallState;
class CMesh;
class CVector;

// The interior of the room model (app/DemoModels.h): in front of its six walls (polygons
// 0-5) and not inside its pyramid (behind all four of its faces).
bool IsInsideRoom(const CMesh& room, const CVector& centre);

// Launches ball as a click would (from eye + dir x 10 with velocity dir x 10) at a random
// point clear of every surface of the room, in a random direction.
void LaunchInsideRoom(CBallState& ball, std::mt19937& random);

// A random frame length of the kind the Click Screen demo steps by: 11 to 100 ms.
uint32_t RandomFrameMs(std::mt19937& random);

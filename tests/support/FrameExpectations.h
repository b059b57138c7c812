#pragma once

class CObjectFrame;

// Expects the three axes of actual to equal those of expected bit for bit.
void ExpectSameAxes(const CObjectFrame& actual, const CObjectFrame& expected);

// Expects every axis of frame to have length 1 and every two axes a dot product of 0,
// each within tolerance.
void ExpectOrthonormal(const CObjectFrame& frame, float tolerance);

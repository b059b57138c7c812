#pragma once

class CObjectFrame;

// Expects the three axes of actual to equal those of expected bit for bit.
void ExpectSameAxes(const CObjectFrame& actual, const CObjectFrame& expected);

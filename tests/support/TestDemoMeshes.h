#pragma once

#include "demo/DemoMeshes.h"

// The dialog's four demo models, built once for every headless host of a test run.
const CDemoMeshes& TestDemoMeshes();

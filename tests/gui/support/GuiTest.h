#pragma once

#include <gtest/gtest.h>

#include "OrvaneSession.h"
#include "TraceSnapshot.h"

// Fixture: a fresh program per test and its state right after start. Skipped without
// an X server.
class CGuiTest : public ::testing::Test {
protected:
    void SetUp() override;

    // Clicks a control by id and returns the state once the click has been handled.
    CTraceSnapshot ClickAndTrace(int id);
    // Clicks a demo button and waits until its loop runs.
    CTraceSnapshot StartDemo(int id);

    COrvaneSession m_session;
    CTraceSnapshot m_start;
};

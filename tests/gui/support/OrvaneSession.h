#pragma once

#include <sys/types.h>

#include <chrono>
#include <deque>
#include <string>
#include <vector>

#include "TraceSnapshot.h"
#include "XServer.h"

// One run of the real program under the test's X server, with its state trace on a
// pipe. The program is ended when the session goes, whatever state it is in.
struct CPoint {
    int x = 0;
    int y = 0;
};

class COrvaneSession {
public:
    static constexpr const char* kTitle = "Orvane";

    COrvaneSession() = default;
    ~COrvaneSession();
    COrvaneSession(const COrvaneSession&) = delete;
    COrvaneSession& operator=(const COrvaneSession&) = delete;

    // Starts the program with these arguments beside its textures and waits until its
    // dialog answers a trace request. False when there is no X server, the program
    // cannot start or no dialog comes up in time.
    bool Start(const std::vector<std::string>& arguments = {});
    // The program Start runs and the folder it starts in (default: the build's program
    // in its own folder).
    void SetProgram(const std::string& path, const std::string& folder)
    {
        m_program = path;
        m_folder = folder;
    }
    // Before Start: the program's data folder (ORVANE_DATA) for this run.
    void SetDataFolder(const std::string& folder) { m_dataFolder = folder; }
    // Before Start: the user's data folder (XDG_DATA_HOME) for this run (by default the
    // test's own).
    void SetUserDataFolder(const std::string& folder) { m_userDataFolder = folder; }
    // Where the pointer rests for trace requests: an empty spot of the dialog.
    CPoint RestPoint();
    // The dialog's window (id 0 when it is not shown).
    CXServer::CWindowInfo MainWindow();
    // Windows with the program's title other than the dialog (its message boxes).
    std::vector<CXServer::CWindowInfo> MessageBoxes();

    // Requests a state dump with the trace key (pointer moved over an empty spot of the
    // dialog first) and reads it; every event sent before is handled by then.
    bool Trace(CTraceSnapshot& snapshot);
    // The same with the pointer left where it is (it must be over one of the program's
    // windows).
    bool TraceAtPointer(CTraceSnapshot& snapshot);
    // Clicks the centre of a control (its rectangle from the last trace).
    bool ClickControl(const CTraceSnapshot& snapshot, int id);
    // Waits until the program has shown count message boxes in all; their texts in order.
    bool WaitForMessages(size_t count);
    const std::vector<std::string>& Messages() const { return m_messages; }
    // Waits for an open message box and closes it with its OK button's key.
    bool CloseMessageBox();

    bool IsRunning();
    // Waits until the program has ended; true when it did so in time and exited with 0.
    bool WaitForCleanExit();
    // The same for an exit with status code (not a signal).
    bool WaitForExit(int code);
    // What the program has written to standard error so far (it is passed on to the
    // test's standard error as it is read).
    const std::string& ErrorOutput();
    CXServer& Server() { return m_server; }

private:
    // Reads what the program has written so far, waiting at most limit for more.
    void ReadOutput(std::chrono::milliseconds limit);
    bool NextLine(std::string& line);

    CXServer& m_server = CXServer::Shared();
    std::string m_program = std::string(ORVANE_BIN_DIR) + "/orvane";
    std::string m_folder = ORVANE_BIN_DIR;
    pid_t m_pid = -1;
    int m_output = -1;
    int m_errors = -1;
    std::string m_errorText;
    int m_exitStatus = -1;   // waitpid status once ended
    std::string m_dataFolder;
    std::string m_userDataFolder;
    std::string m_partial;
    std::deque<std::string> m_lines;
    std::vector<std::string> m_messages;
    Window m_mainWindow = 0;
};

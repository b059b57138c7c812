/*
 * Turns what a frame's pumping saw into events, writing the differences from the state written
 * before. Start opens the file and writes the header and the state before the first frame,
 * RecordFrame adds one frame's changes, and Finish writes the end and commits the file. An open
 * m_file is what marks a recording as running. The copies of keys, mode, cursor and controls must
 * change together with the events, or later differences would be wrong.
 */
#include "app/InputRecorder.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "io/ReplacedFile.h"

namespace {

// Makes folder and the folders above it that are missing.
bool MakeFolders(const std::string& folder)
{
    // The search starts at 1 so that the leading slash gives no empty part. For /a/b the parts are
    // /a and then the whole path, once find returns npos.
    for (size_t slash = folder.find('/', 1); ; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            return true;
    }
}

}  // namespace

// The constructor and destructor are defined here, where CReplacedFile is a complete type; the
// header only declares it, and unique_ptr needs the full type to delete it.
CInputRecorder::CInputRecorder() = default;

CInputRecorder::~CInputRecorder() = default;

std::string CInputRecorder::Folder()
{
    const char* data = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    std::string base;
    if (data && data[0] == '/')
        base = data;
    else
        base = std::string(home && home[0] == '/' ? home : "") + "/.local/share";
    return base + "/orvane/recordings";
}

bool CInputRecorder::Start(const std::string& demo, int width, int height, const Frame& initial, std::string& error)
{
    const std::string folder = Folder();
    if (!MakeFolders(folder)) {
        error = "cannot make " + folder + ": " + std::strerror(errno);
        return false;
    }
    const std::time_t seconds = std::time(nullptr);
    std::tm local{};
    localtime_r(&seconds, &local);
    char stamp[32];
    std::strftime(stamp, sizeof(stamp), "%Y%m%d-%H%M%S", &local);
    m_path = folder + "/" + demo + "-" + stamp + ".txt";
    m_file = std::make_unique<CReplacedFile>(m_path);
    if (!m_file->Stream()) {
        error = m_file->Error();
        // Dropping the file makes IsRecording false again after a failed start.
        m_file.reset();
        return false;
    }
    CInputRecording::WriteHeader(m_file->Stream(), demo, width, height, initial.controls);
    m_clock = initial.now;
    // No clamped step equals -1, so frame 0 writes its step even when it is 0.
    m_step = -1;
    std::memset(m_keys, 0, sizeof(m_keys));
    m_maneuver = false;
    m_cursorDx = 0;
    m_cursorDy = 0;
    m_controls = initial.controls;
    // What the first frame sees of keys, maneuver mode and cursor, before any pumping.
    m_frame = CInputRecording::kBeforeFirstFrame;
    Frame before = initial;
    before.clicked = false;
    WriteChanges(before);
    m_frame = 0;
    return true;
}

void CInputRecorder::RecordFrame(const Frame& frame)
{
    if (!m_file)
        return;
    WriteChanges(frame);
    ++m_frame;
}

void CInputRecorder::WriteChanges(const Frame& frame)
{
    using Kind = CInputRecording::Kind;
    std::FILE* out = m_file->Stream();
    CInputRecording::Event event;
    event.frame = m_frame;
    auto write = [&](Kind kind, int a, int b) {
        event.kind = kind;
        event.a = a;
        event.b = b;
        CInputRecording::WriteEvent(out, event);
    };
    if (m_frame >= 0) {
        // The unsigned difference stays right when the millisecond counter wraps: from 0xFFFFFFF0
        // to 0x10 is 32.
        const uint32_t step = frame.now - m_clock;
        const int clamped =
            step > CInputRecording::kMaxFrameTime ? CInputRecording::kMaxFrameTime : static_cast<int>(step);
        if (clamped != m_step)
            write(Kind::kTime, clamped, 0);
        m_step = clamped;
        // The clock advances by the clamped step, not to frame.now, so it stays the sum of the
        // steps in the file. If a step is 500 ms over the limit, those 500 ms are part of the next
        // frame's difference.
        m_clock += static_cast<uint32_t>(clamped);
    }
    for (int code = 0; code < 256; ++code) {
        // Keys count as up (0) or down (not 0), so a change between two nonzero values writes no
        // event.
        if (code == kRecordKey || code == kCaptureKey || (frame.keys[code] != 0) == (m_keys[code] != 0))
            continue;
        m_keys[code] = frame.keys[code];
        write(Kind::kKey, code, m_keys[code] != 0 ? 1 : 0);
    }
    if (frame.maneuver != m_maneuver) {
        m_maneuver = frame.maneuver;
        write(Kind::kManeuver, m_maneuver ? 1 : 0, 0);
    }
    // A replay keeps a delta until the demo moves the reference; one that went back to
    // zero is written too.
    if (frame.maneuver && (frame.cursorDx != 0 || frame.cursorDy != 0 || m_cursorDx != 0 || m_cursorDy != 0)) {
        // A nonzero delta is written again even when unchanged; the copies serve to catch the
        // return to zero. Deltas 5, 5, 0, 0 give three events.
        m_cursorDx = frame.cursorDx;
        m_cursorDy = frame.cursorDy;
        write(Kind::kCursor, m_cursorDx, m_cursorDy);
    }
    if (frame.clicked)
        write(Kind::kClick, frame.clickX, frame.clickY);
    if (frame.controls != m_controls) {
        m_controls = frame.controls;
        event.kind = Kind::kControls;
        event.controls = m_controls;
        CInputRecording::WriteEvent(out, event);
    }
}

bool CInputRecorder::Finish(const std::string& state, std::string& error)
{
    if (!m_file)
        return false;
    // RecordFrame has already moved m_frame past the last frame, so it is the count: 10 after
    // frames 0 to 9.
    CInputRecording::WriteEnd(m_file->Stream(), m_frame, state);
    const bool written = m_file->Commit();
    if (!written)
        error = m_file->Error();
    m_file.reset();
    return written;
}

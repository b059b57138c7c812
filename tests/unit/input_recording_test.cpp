/*
 * Exercises the text format of input recordings from both sides. One test writes a header, one
 * event of each kind and an end into memory, parses the text and compares the fields. The other
 * feeds Parse damaged texts and expects the exact message with its line number, then checks line
 * endings and files that Read must refuse. Line numbers count from 1 and include the header.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "demo/InputRecording.h"

namespace {

const std::string kHeader = "orvane recording 1\ndemo portal-map\nview 160x120\ncontrols 0 0 2 1 1 1 0\n";

TEST(InputRecording, ReadsWhatItWrites)
{
    using Kind = CInputRecording::Kind;
    CInputRecording::Controls start;
    start.values[3] = 1;
    CInputRecording::Event events[6];
    const Kind kinds[] = {Kind::kTime, Kind::kKey, Kind::kManeuver, Kind::kCursor, Kind::kClick, Kind::kControls};
    for (int i = 0; i < 6; ++i) {
        // Frames run 0, 3, 6 up to 15, in rising order as Parse demands, and the end at 16 comes
        // after the last of them.
        events[i].frame = 3 * i;
        events[i].kind = kinds[i];
        events[i].a = i + 1;
        // The cursor event gets a negative value, to show that its sign survives.
        events[i].b = i == 3 ? -7 : 1;
    }
    // The loop gave the maneuver the value 3, which is out of range; the refusal cases below show
    // that even 2 is too much.
    events[2].a = 1;
    events[0].b = 0;
    events[5].a = 0;
    events[5].b = 0;
    events[5].controls.values[2] = 2;
    char* buffer = nullptr;
    size_t size = 0;
    std::FILE* out = open_memstream(&buffer, &size);
    CInputRecording::WriteHeader(out, "decals", 622, 427, start);
    for (const CInputRecording::Event& event : events)
        CInputRecording::WriteEvent(out, event);
    CInputRecording::WriteEnd(out, 16, "camera 1 2 3");
    // The stream must be closed before buffer and size are used, as open_memstream only settles
    // them on a flush or close. The buffer then belongs to the caller, hence the free after
    // copying.
    std::fclose(out);
    const std::string text(buffer, size);
    std::free(buffer);

    CInputRecording recording;
    std::string error;
    ASSERT_TRUE(recording.Parse(text, "r.txt", error)) << error << "\n" << text;
    EXPECT_EQ(recording.demo, "decals");
    EXPECT_EQ(recording.width, 622);
    EXPECT_EQ(recording.height, 427);
    EXPECT_TRUE(recording.start == start);
    ASSERT_EQ(recording.events.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(recording.events[i].frame, events[i].frame);
        EXPECT_EQ(recording.events[i].kind, events[i].kind);
        EXPECT_EQ(recording.events[i].line, 5 + i);
        // A controls event carries its data in controls, so a and b are not compared for it.
        if (kinds[i] == Kind::kControls) {
            EXPECT_TRUE(recording.events[i].controls == events[i].controls);
            continue;
        }
        EXPECT_EQ(recording.events[i].a, events[i].a);
        // Time and maneuver have a single value, so b is compared only for the kinds that use two.
        if (kinds[i] == Kind::kKey || kinds[i] == Kind::kCursor || kinds[i] == Kind::kClick) {
            EXPECT_EQ(recording.events[i].b, events[i].b);
        }
    }
    EXPECT_EQ(recording.frames, 16);
    EXPECT_EQ(recording.endLine, 11);
    EXPECT_EQ(recording.state, "camera 1 2 3");
}

TEST(InputRecording, RefusesADamagedFileWithItsLine)
{
    struct Case {
        std::string text;
        std::string error;
    };
    const Case cases[] = {
        {"", "line 1: the recording stops before its end line"},
        {"orvane recording 2\n", "line 1: not an orvane recording (the first line is not \"orvane recording 1\")"},
        {"\x89PNG\r\n", "line 1: not an orvane recording (the first line is not \"orvane recording 1\")"},
        {"orvane recording 1\ndemo\n", "line 2: needs \"demo NAME\""},
        {"orvane recording 1\ndemo a\nview 0x5\n", "line 3: needs \"view WIDTHxHEIGHT\", each from 1 to 4096"},
        {"orvane recording 1\ndemo a\nview 5x5\ncontrols 0 0 0 0 1 1\n",
         "line 4: needs \"controls\" and the seven control values"},
        {"orvane recording 1\ndemo a\nview 5x5\ncontrols 0 0 0 5 1 1 0\n",
         "line 4: needs \"controls\" and the seven control values"},
        {kHeader + "0 time 20\n", "line 6: the recording stops before its end line"},
        {kHeader + "0 time 20\n3 key 87 1\n2 key 87 0\n9 end\n", "line 7: frame 2 comes after frame 3"},
        {kHeader + "0 jump 1\n9 end\n", "line 5: unknown event: jump"},
        {kHeader + "0 key 87\n9 end\n", "line 5: key needs 2 values"},
        {kHeader + "0 key 256 1\n9 end\n", "line 5: a value of key is out of its range"},
        {kHeader + "0 time 60001\n9 end\n", "line 5: a value of time is out of its range"},
        {kHeader + "0 time -1\n9 end\n", "line 5: a value of time is out of its range"},
        {kHeader + "4 click 160 5\n9 end\n", "line 5: a value of click is out of its range"},
        {kHeader + "4 click 5 +5\n9 end\n", "line 5: a value of click is out of its range"},
        {kHeader + "4 cursor 5 99999999999\n9 end\n", "line 5: a value of cursor is out of its range"},
        {kHeader + "4 maneuver 2\n9 end\n", "line 5: a value of maneuver is out of its range"},
        {kHeader + "4 controls 0 0 0 0 1 1 2\n9 end\n", "line 5: a value of controls is out of its range"},
        {kHeader + "x time 20\n9 end\n", "line 5: needs a frame number and an event"},
        {kHeader + "5 time 20\n5 end\n", "line 6: the end needs a frame after every event's, at least 1"},
        {kHeader + "0 end\n", "line 5: the end needs a frame after every event's, at least 1"},
        {kHeader + "9 end\n10 time 2\n", "line 6: nothing but one state line may follow the end"},
        {kHeader + "9 end\nstate a\nstate b\n", "line 7: nothing but one state line may follow the end"},
        {kHeader + "0 time  20\n9 end\n", "line 5: time needs 1 values"},
        {kHeader + std::string("0 time 2\0", 9) + "\n9 end\n", "line 5: not a text line"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        CInputRecording recording;
        std::string error;
        EXPECT_FALSE(recording.Parse(c.text, "walk.txt", error));
        // The table leaves out the file name, which Parse puts in front of each message.
        EXPECT_EQ(error, "walk.txt: " + c.error);
    }
    CInputRecording recording;
    std::string error;
    // Lines ending in carriage return and newline are accepted as well.
    EXPECT_TRUE(recording.Parse(kHeader + "0 time 20\r\n9 end\r\n", "walk.txt", error)) << error;
    // This device never reaches an end of file, so it has to be refused by its kind rather than
    // read to the end.
    EXPECT_FALSE(recording.Read("/dev/zero", error));
    EXPECT_EQ(error, "/dev/zero: not a regular file");
    EXPECT_FALSE(recording.Read("/proc/self/no-such-file/walk.txt", error));
    EXPECT_EQ(error, "/proc/self/no-such-file/walk.txt: No such file or directory");
}

}  // namespace

/*
 * Pins the sentences that Copy::WorkPlace builds about where work is recorded, comparing whole
 * strings so that a changed word or separator fails. The functions that pick a time receive
 * Instants together with a callback that turns one into text. The tests pass hhmm as that
 * callback, which keeps the expected texts free of locale and zone. The remaining functions take
 * counts, names or times that are already text.
 */
#include "KestroveKit/Copy/CopyWorkPlace.h"

#include <gtest/gtest.h>

namespace kestrove {
namespace {

using namespace std::chrono_literals;

const Instant t0 = platform::parseISO8601("2026-11-24T09:00:00Z").value();

std::string hhmm(Instant instant)
{
    // In a text such as 2026-11-24T09:00:00Z the hour and minute fill characters 11 to 15, so this
    // returns "09:00".
    return platform::formatISO8601(instant).substr(11, 5);
}

TEST(CopyWorkPlace, RecordingLineBySignal)
{
    using Kind = RecordingSignal::Kind;
    EXPECT_EQ(Copy::WorkPlace::recordingLine(RecordingSignal::plain(Kind::none), hhmm), std::nullopt);
    EXPECT_EQ(Copy::WorkPlace::recordingLine(RecordingSignal::plain(Kind::notRecording), hhmm), "Not recording");
    EXPECT_EQ(Copy::WorkPlace::recordingLine(RecordingSignal::plain(Kind::stopped), hhmm), "Recording stopped");
    EXPECT_EQ(Copy::WorkPlace::recordingLine(RecordingSignal::plain(Kind::notThisMac), hhmm),
              "Recording \u00B7 not this computer");
    EXPECT_EQ(Copy::WorkPlace::recordingLine(RecordingSignal::plain(Kind::waitingForPush), hhmm),
              "Waiting for the first push");
    EXPECT_EQ(Copy::WorkPlace::recordingLine(RecordingSignal::plain(Kind::waitingForDesign), hhmm),
              "Waiting for the first design");
    EXPECT_EQ(Copy::WorkPlace::recordingLine(RecordingSignal::recording(std::nullopt, std::nullopt), hhmm),
              "Recording");
    // The design at 10:00 is later than the push at 09:00, so the line names the design and leaves
    // the push out.
    EXPECT_EQ(Copy::WorkPlace::recordingLine(RecordingSignal::recording(t0, t0 + 1h), hhmm),
              "Recording \u00B7 last design 10:00");
}

TEST(CopyWorkPlace, RecordingSinceNamesTheLaterAndCallsTheTimeTextOnce)
{
    int calls = 0;
    const Copy::WorkPlace::TimeText counted = [&](Instant instant) {
        ++calls;
        return hhmm(instant);
    };
    // Equal times name the push, not the design.
    EXPECT_EQ(Copy::WorkPlace::recordingSince(t0, t0, counted), "Recording \u00B7 last push 09:00");
    EXPECT_EQ(Copy::WorkPlace::recordingSince(t0 + 1min, t0, counted), "Recording \u00B7 last push 09:01");
    EXPECT_EQ(Copy::WorkPlace::recordingSince(std::nullopt, t0, counted), "Recording \u00B7 last design 09:00");
    EXPECT_EQ(Copy::WorkPlace::recordingSince(t0, std::nullopt, counted), "Recording \u00B7 last push 09:00");
    // Two of the four cases supply both times, so formatting each candidate would make 6 calls; 4
    // means that just the chosen time is formatted.
    EXPECT_EQ(calls, 4);
}

TEST(CopyWorkPlace, CountsAndNames)
{
    using namespace Copy::WorkPlace;
    EXPECT_EQ(noCodeCount(1), "1 Task finished in the last 30 days has no code on record");
    // The singular belongs to 1 alone: 0 takes the plural noun and verb, and so does 21 although
    // it ends in 1.
    EXPECT_EQ(noCodeCount(0), "0 Tasks finished in the last 30 days have no code on record");
    EXPECT_EQ(noCodeCount(21), "21 Tasks finished in the last 30 days have no code on record");
    EXPECT_EQ(commitsThisWeek(1), "Recording \u00B7 1 commit this week");
    EXPECT_EQ(commitsThisWeek(10), "Recording \u00B7 10 commits this week");
    EXPECT_EQ(leadCanLink(""), "The Project lead can link where it's done.");
    EXPECT_EQ(leadCanLink(std::nullopt), "The Project lead can link where it's done.");
    EXPECT_EQ(leadCanLink("Ana"), "Ana, the Project lead, can link where it's done.");
    // Without a name there is no sentence at all: the caller gets nullopt, not text with a gap in
    // it.
    EXPECT_EQ(seeThemOn(std::nullopt), std::nullopt);
    EXPECT_EQ(seeThemOn("Shop"), "See them on Shop");
    EXPECT_EQ(designLast("Paper", "09:05", std::nullopt), "Design \u00B7 Paper \u00B7 last design 09:05");
    EXPECT_EQ(designLast("Paper", "09:05", "KV-3"), "Design \u00B7 Paper \u00B7 last design 09:05, on KV-3");
    EXPECT_EQ(whereDoesWorkHappen("Shop"), "Where does Shop's work happen?");
    EXPECT_EQ(whereDoesCodeLive("Shop"), "Where does Shop\u2019s code live on this computer?");
}

} // namespace
} // namespace kestrove

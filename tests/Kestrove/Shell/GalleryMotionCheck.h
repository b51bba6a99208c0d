#pragma once

// Watches the motion of every change the test galleries stage, as the motion check watches the
// screenshot mode's: in a gallery's test, Qt's animations play in frames of 16 ms, one after another
// as soon as the last is drawn, each seen as the screen shows it. A finding, or a known one no
// longer seen, fails the gallery's test. It watches only while KESTROVE_WATCH_GALLERIES is set
// (`KESTROVE_WATCH_GALLERIES=1 KestroveAppTests --gtest_filter='*Gallery*'`). What it finds no
// longer depends on the tests run before, but still on the machine's load: the motions the views
// time on the real clock (the split-flap counts, rises in turn, the motion executor's delays) move on
// by the real time a frame took, so under load a frame can show them further on. The test run
// leaves it out until they move on its frames.

#include <gtest/gtest.h>

#include <memory>

namespace kestrove::test {

class GalleryMotionCheck final : public testing::EmptyTestEventListener {
public:
    GalleryMotionCheck();
    ~GalleryMotionCheck() override;

    void OnTestStart(const testing::TestInfo& test) override;
    void OnTestEnd(const testing::TestInfo& test) override;

private:
    class Frames;
    std::unique_ptr<Frames> frames_;
};

} // namespace kestrove::test

#pragma once

// Watches the motion of every change the test galleries stage, as the motion check watches the
// screenshot mode's: in a gallery's test, Qt's animations play in frames of 16 ms, one after another
// as soon as the last is drawn, each seen as the screen shows it. A finding, or a known one no
// longer seen, fails the gallery's test; it watches in the test run too. KESTROVE_WATCH_GALLERIES=0
// leaves it out, for a quick look at a gallery's pictures; KESTROVE_WATCH_GALLERIES=reduceMotion
// runs each gallery with Reduce Motion on and watches it as Reduce Motion should show it.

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

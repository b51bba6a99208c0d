#pragma once

#include "internal/ui/Keys.h"
#include "internal/ui/Screen.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The full-screen terminal: ncursesw on the alternate screen, keys read raw from the input
// descriptor, bracketed paste, window-size changes, colours by the nearest of the terminal's.
namespace kestrove::ui {

class Terminal {
public:
    // Takes over the terminal behind the two descriptors; throws std::runtime_error when it
    // cannot. `plain` draws no colour; a terminal without colour is plain as well.
    Terminal(int inFd, int outFd, bool plain, const std::function<std::string(std::string_view)>& getenv);
    // Leaves the alternate screen and puts the terminal's modes back.
    ~Terminal();
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    // No colour is drawn.
    bool Plain() const;
    // Columns and lines.
    std::pair<int, int> Size() const;
    // Draws the grid; a grid of another size than the terminal's is drawn as far as it fits.
    void Draw(const Screen& screen);

    struct Input {
        std::vector<Key> keys;
        bool resized = false;
        bool closed = false;  // input ended
        bool woken = false;
    };
    // Waits for keys, a size change or Wake(); called from one reading thread.
    Input Read();
    // Ends a Read() at once; safe from any thread.
    void Wake();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace kestrove::ui

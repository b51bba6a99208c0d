/*
 * Replays the stored fuzz inputs through the registered fuzz entries as ordinary tests, and checks
 * the helpers that split one input into frames or named files. The replay suite is parameterised
 * over targets(), and a target's name leads to its input folders. FramesOf and filesOf are pure
 * splitters tested on literal text; ScratchFolder then writes the split files to disk and removes
 * them when it goes out of scope.
 */
#include "fuzz/entries/FuzzEntries.h"
#include "fuzz/entries/FuzzInput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;
using namespace kestrove::fuzz;

namespace {

// A folder that does not exist only sets the error code and yields no entries, so a target without
// crashes still works. Sorting gives a fixed order, which directory iteration does not promise.
std::vector<fs::path> inputsOf(std::string_view target)
{
    std::vector<fs::path> inputs;
    for (const char* kind : {"corpus", "crashes"}) {
        const fs::path folder = fs::path(KESTROVE_FUZZ_DIR) / kind / std::string(target);
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(folder, error))
            if (entry.is_regular_file()) inputs.push_back(entry.path());
    }
    std::sort(inputs.begin(), inputs.end());
    return inputs;
}

std::string bytesOf(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FuzzReplay : public testing::TestWithParam<Target> {};

// Each input runs through the target's entry as the fuzzer ran it; under the sanitizers a crash,
// undefined behaviour, a leak or a broken promise of a reader fails the run.
TEST_P(FuzzReplay, RunsEveryKeptInput)
{
    const auto inputs = inputsOf(GetParam().name);
    // Without this check a target whose folders are missing or misnamed would pass without running
    // anything.
    ASSERT_FALSE(inputs.empty()) << "no corpus for " << GetParam().name;
    for (const auto& input : inputs) {
        SCOPED_TRACE(input.string());
        const std::string bytes = bytesOf(input);
        EXPECT_EQ(GetParam().entry(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 0);
    }
}

// The target's name becomes part of the test name, so it must be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay, testing::ValuesIn(targets()),
                         [](const testing::TestParamInfo<Target>& info) { return std::string(info.param.name); });

TEST(FuzzInput, SplitsFramesAtTheirMarkerLines)
{
    struct Case {
        std::string input;
        std::vector<std::string_view> frames;
    };
    // A marker at the very start opens the first frame without an empty one before it, while a
    // marker at the end leaves an empty last frame. A longer word such as --frames is plain
    // content.
    const std::vector<Case> cases = {
        {"{\"type\":\"ping\"}", {"{\"type\":\"ping\"}"}},
        {"a\n--frame\nb", {"a", "b"}},
        {"--frame\na\n--frame\n", {"a", ""}},
        {"a\n--frames\nb", {"a\n--frames\nb"}},
        {"", {""}},
    };
    for (const auto& c : cases) EXPECT_EQ(framesOf(c.input), c.frames) << c.input;
}

TEST(FuzzInput, NamesFilesInsideTheFolderOnly)
{
    // Four markers give three files: text before the first marker is dropped, ../../x is reduced
    // to x, and / leaves no name, so its content goes too.
    const auto files = filesOf("ignored\n--file a/b.json\n{}\n--file ../../x\nup\n--file /\nnone\n--file c\n");
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files[0].name, fs::path("a/b.json"));
    EXPECT_EQ(files[0].content, "{}");
    EXPECT_EQ(files[1].name, fs::path("x"));
    EXPECT_EQ(files[1].content, "up");
    EXPECT_EQ(files[2].name, fs::path("c"));
    EXPECT_EQ(files[2].content, "");

    // Declared outside the block so that the path can still be checked after the folder's
    // destructor has run.
    fs::path written;
    {
        ScratchFolder folder;
        written = folder.path();
        folder.write(files);
        EXPECT_EQ(bytesOf(written / "a" / "b.json"), "{}");
        EXPECT_TRUE(fs::exists(written / "x"));
    }
    EXPECT_FALSE(fs::exists(written));
}

} // namespace

// Writes the tool's manual page and its bash and zsh completions from the command tree the help
// is made from: kestrove-manual TEMPLATE OUTPUT_FOLDER. The template holds the page's own text,
// with %%COMMANDS%% and %%GLOBAL_FLAGS%% lines where the tree's paragraphs go.
#include "internal/cli/App.h"
#include "internal/cli/Manual.h"

#include <fstream>
#include <iostream>
#include <sstream>

namespace {

bool writeManualFile(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream file(path, std::ios::binary);
    file << text;
    file.close();
    if (!file) std::cerr << "kestrove-manual: could not write " << path << "\n";
    return static_cast<bool>(file);
}

void replaceMark(std::string& text, const std::string& mark, const std::string& with)
{
    const auto at = text.find(mark);
    if (at != std::string::npos) text.replace(at, mark.size(), with);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: kestrove-manual TEMPLATE OUTPUT_FOLDER\n";
        return 2;
    }
    std::ifstream templateFile(argv[1], std::ios::binary);
    std::stringstream page;
    page << templateFile.rdbuf();
    if (!templateFile) {
        std::cerr << "kestrove-manual: could not read " << argv[1] << "\n";
        return 1;
    }
    const auto noEnvironment = [](std::string_view) { return std::string(); };
    kestrove::cli::App app(kestrove::ui::IO::System(noEnvironment));
    const auto root = app.root();
    std::string text = page.str();
    replaceMark(text, "%%COMMANDS%%\n", kestrove::cli::ManualCommands(*root));
    replaceMark(text, "%%GLOBAL_FLAGS%%\n", kestrove::cli::ManualGlobalFlags(*root));
    const std::filesystem::path folder = argv[2];
    const bool written = writeManualFile(folder / "kestrove.1", text) &&
                         writeManualFile(folder / "kestrove.bash", kestrove::cli::BashCompletion(*root)) &&
                         writeManualFile(folder / "_kestrove", kestrove::cli::ZshCompletion(*root));
    return written ? 0 : 1;
}

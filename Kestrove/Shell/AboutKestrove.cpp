/*
 * Builds the texts for the informational options and picks one by scanning the arguments in order.
 * Nothing is printed here: the caller gets the text together with an exit code.
 */
#include "Kestrove/Shell/AboutKestrove.h"

#include "kestrove/BuildConfig.h"

namespace kestrove::app {

std::string aboutVersionText()
{
    // aboutCopyright and aboutLicence are string_views, which are made std::string here so that +
    // can join them.
    return "Kestrove " + std::string(build::version) + "\n" + std::string(aboutCopyright) + "\n" +
           std::string(aboutLicence) + "\n";
}

std::string aboutHelpText()
{
    return "Usage: Kestrove [OPTION]... [LINK]...\n"
           "The Kestrove desktop app. It opens each kestrove: link it is given, in the app\n"
           "that already runs when there is one.\n"
           "\n"
           "  -h, --help     print this help, and end\n"
           "      --version  print the name, version, copyright and licence, and end\n"
           "\n"
           "Qt's own options, such as -platform NAME and -display DISPLAY, are understood too.\n";
}

std::optional<CommandLineAnswer> answerWithoutDisplay(std::span<const std::string_view> arguments)
{
    // The first match wins: "--help --version" gives the help. Arguments that match neither are
    // passed over.
    for (const std::string_view argument : arguments) {
        if (argument == "--version") return CommandLineAnswer{aboutVersionText(), 0};
        if (argument == "--help" || argument == "-h") return CommandLineAnswer{aboutHelpText(), 0};
    }
    return std::nullopt;
}

} // namespace kestrove::app

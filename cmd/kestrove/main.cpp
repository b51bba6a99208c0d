/*
 * Hands the command line to kestrove::cli::Main and exits with its result.
 */
#include "internal/cli/App.h"

int main(int argc, char** argv)
{
    return kestrove::cli::Main(argc, argv);
}

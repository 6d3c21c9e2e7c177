#include "app/cli.h"

int main(int argc, char** argv) { return bankday::run_cli(argc, argv); }

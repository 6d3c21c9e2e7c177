#include "app/cli.h"
namespace bankday {
int run_cli(int, char**) { return 0; }
}

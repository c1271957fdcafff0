/*
 * Program entry point: passes the command line unchanged to app::Main and returns its status as
 * the exit code.
 */
#include "start.h"

int main(int argc, char **argv)
{
    return app::Main(argc, argv);
}

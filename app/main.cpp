// VexaBox: the program's entry point: the game, or one of the designer tools (validate, simulate).
#include "app/designer/ToolCommand.h"
#include "app/host/Host.h"

int main(int argc, char** argv) {
    int exitCode = 0;
    if (vxapp::RunToolCommand(argc, argv, exitCode)) return exitCode;
    return vxapp::RunApp(argc, argv);
}

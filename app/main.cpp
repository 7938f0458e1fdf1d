// VexaBox: the program's entry point.
#include "app/lib/Host.h"

int main(int argc, char** argv) {
    return vxapp::RunApp(argc, argv);
}

// The save command on its own, for the peer test: "SavePeerTool save dump|write ...".
#include "apps/bartender/SaveCommand.h"

int main(int argc, char** argv) {
    return RunSaveCommand(argc, argv);
}

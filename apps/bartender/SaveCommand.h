#pragma once

// "bartender save dump FILE" and "bartender save write FILE --lock .. --procces .. --day N
// --daily N --money N". Takes the whole command line (argv[1] is "save"); returns the exit code.
int RunSaveCommand(int argc, char** argv);

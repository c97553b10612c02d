// The process entry: everything is in AdvMain (startup.h).
#include "app/startup.h"

int main(int argc, char** argv) { return AdvMain(argc, argv); }

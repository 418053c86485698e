// The program's entry point; the command line is not interpreted.
#include "app/trm_main.h"

int main(int argc, char** argv) { return TarmMain(argc, argv); }

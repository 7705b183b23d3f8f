// The option-UI manager service program (qlw4optsvc and its model builds).

#include "optionui/ou_service.h"

int main(int argc, char** argv) { return OptUIServiceProgram(argc, argv); }

// The option-UI manager service program (qlw4optsvc and its model builds). Besides the central
// pipe it runs the servers it is linked with (the status servers of its model's printers, see
// optionui/ou_hosted_servers.h).

#include "optionui/ou_hosted_servers.h"
#include "optionui/ou_service.h"

int main(int argc, char** argv) { return OptUIServiceProgram(argc, argv, OuHostedServerHooks()); }

/* A host shared object that the tests install on the device under a .dll
   name, as an optional code library would be. */
#ifndef PROBE_NAME
#define PROBE_NAME "codelib"
#endif
int ProbeAnswer(void) { return 42; }
const char* ProbeName(void) { return PROBE_NAME; }

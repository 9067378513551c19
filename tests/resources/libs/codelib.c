/* A host shared object that the tests install on the device under a .dll
   name, as an optional code library would be. */
int ProbeAnswer(void) { return 42; }
const char* ProbeName(void) { return "codelib"; }

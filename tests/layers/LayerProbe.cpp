// Compiled against one library of the program with one header of the
// program, to show whether that library may include it.
#include LAYER_PROBE_HEADER

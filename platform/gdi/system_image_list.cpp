// Placeholder until the drawing module supplies the real image list: no list,
// every icon index 0. Replaced by the gdi module.
#include "gdi/system_image_list.h"

HIMAGELIST SystemImageList() { return nullptr; }
int SystemImageListIndex(const char* const*, int) { return 0; }

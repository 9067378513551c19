// The places of the listings that follow on from the last call.
#include "registry/list_place.h"

#include "kernel/device_root.h"

namespace {

ListPlace g_subkeys, g_values;

// Another device is another database: nothing of the last listing holds.
struct ListPlaceReset {
    ListPlaceReset() {
        RegisterDeviceResetHook([] {
            std::lock_guard<std::mutex> hold(RegistryLock());
            g_subkeys = ListPlace();
            g_values = ListPlace();
        });
    }
} g_reset;

}  // namespace

ListPlace& SubkeyListPlace() { return g_subkeys; }
ListPlace& ValueListPlace() { return g_values; }

bool FollowsPlace(const ListPlace& place, sqlite3_int64 key, DWORD index, const ReadSnapshot& now) {
    return now.dataVersion() >= 0 && place.key == key && index > 0 && place.index == index - 1 &&
           place.dataVersion == now.dataVersion() && place.changes == now.changes();
}

void MovePlace(ListPlace* place, sqlite3_int64 key, DWORD index, sqlite3_int64 seq, sqlite3_stmt* row,
               int foldColumn, const ReadSnapshot& now) {
    const void* fold = Sql().sqlite3_column_blob(row, foldColumn);
    int bytes = Sql().sqlite3_column_bytes(row, foldColumn);
    // The copy comes first: if memory runs out, the place is the old one,
    // whole.
    std::string copy(fold ? static_cast<const char*>(fold) : "", fold ? size_t(bytes) : 0);
    place->fold.swap(copy);
    place->key = key;
    place->index = index;
    place->seq = seq;
    place->dataVersion = now.dataVersion();
    place->changes = now.changes();
}

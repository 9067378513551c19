// The shared segment is a ring: each put takes the room after the last one
// and starts again at the front when the end is reached. Room that a put
// still in the server's queue reads from is written again only once the
// server is known to have done that put.
#include "x11/shared_puts.h"

#include <sys/ipc.h>
#include <sys/shm.h>

#include <vector>

#include "x11/state.h"
#include "x11/x_libraries.h"

namespace {

// The most a menu or a screen of the largest scale needs, with room to spare.
const size_t kLargestSegment = size_t(32) << 20;
// Room beyond the largest put so far, for the small puts that follow a large one.
const size_t kSpareRoom = size_t(64) << 10;
const size_t kAlignment = 64;

struct InFlight {
    unsigned long request;
    size_t begin, end;
};

struct Ring {
    bool tried = false;
    bool usable = false;
    int opcode = 0;  // the extension's requests, to tell its errors from others
    XShmSegmentInfo segment = {};
    size_t size = 0;
    size_t head = 0;
    size_t room = 0;  // where the room of the coming put starts
    std::vector<InFlight> inFlight;
};

Ring& TheRing() {
    static Ring ring;
    return ring;
}

bool OpenExtension(Ring& ring) {
    int event, error;
    return XLib().xext && XLib().XQueryExtension(g_drv.dpy, "MIT-SHM", &ring.opcode, &event, &error);
}

// Both sides let go of the old segment; the server has done every put from it.
void DropSegment(Ring& ring) {
    if (!ring.size) return;
    XLib().XSync(g_drv.dpy, False);
    XLib().XShmDetach(g_drv.dpy, &ring.segment);
    shmdt(ring.segment.shmaddr);
    ring.segment = {};
    ring.size = ring.head = 0;
    ring.inFlight.clear();
}

// A new segment the server has attached, or false (the server is elsewhere,
// or refused it). Marked for removal at once: it goes when both let go,
// even if this process ends without a word.
bool MakeSegment(Ring& ring, size_t size) {
    int id = shmget(IPC_PRIVATE, size, IPC_CREAT | 0600);
    if (id < 0) return false;
    void* address = shmat(id, nullptr, 0);
    if (address == reinterpret_cast<void*>(-1)) {
        shmctl(id, IPC_RMID, nullptr);
        return false;
    }
    ring.segment.shmid = id;
    ring.segment.shmaddr = static_cast<char*>(address);
    ring.segment.readOnly = True;
    g_drv.lastErrorRequest = 0;
    bool attached = XLib().XShmAttach(g_drv.dpy, &ring.segment);
    XLib().XSync(g_drv.dpy, False);
    attached = attached && g_drv.lastErrorRequest != ring.opcode;
    shmctl(id, IPC_RMID, nullptr);
    if (!attached) {
        shmdt(address);
        ring.segment = {};
        return false;
    }
    ring.size = size;
    ring.head = 0;
    return true;
}

// Whether the server is known to have done `request` (numbers wrap).
bool Done(unsigned long request) { return long(request - LastKnownRequestProcessed(g_drv.dpy)) <= 0; }

// Waits, if need be, until no put still queued reads from [begin, end).
void FreeRoom(Ring& ring, size_t begin, size_t end) {
    std::erase_if(ring.inFlight, [](const InFlight& put) { return Done(put.request); });
    for (const InFlight& put : ring.inFlight) {
        if (put.begin < end && begin < put.end) {
            XLib().XSync(g_drv.dpy, False);
            ring.inFlight.clear();
            return;
        }
    }
}

}  // namespace

char* SharedPutRoom(size_t bytes) {
    Ring& ring = TheRing();
    if (!ring.tried) {
        ring.tried = true;
        ring.usable = OpenExtension(ring);
    }
    if (!ring.usable || bytes == 0 || bytes > kLargestSegment - kSpareRoom) return nullptr;
    const size_t need = (bytes + kAlignment - 1) / kAlignment * kAlignment;
    if (need + kSpareRoom > ring.size) {
        DropSegment(ring);
        const size_t page = 4096;
        if (!MakeSegment(ring, (need + kSpareRoom + page - 1) / page * page)) {
            ring.usable = false;
            return nullptr;
        }
    }
    if (ring.head + need > ring.size) ring.head = 0;
    FreeRoom(ring, ring.head, ring.head + need);
    ring.room = ring.head;
    ring.head += need;
    return ring.segment.shmaddr + ring.room;
}

unsigned long PutShared(Window window, int x, int y, int width, int height) {
    Ring& ring = TheRing();
    // Noted before it is sent: memory running out here sends nothing.
    const unsigned long request = NextRequest(g_drv.dpy);
    ring.inFlight.push_back({request, ring.room, ring.room + size_t(width) * height * 4});
    XImage* image = WrapPixels(ring.segment.shmaddr + ring.room, width, height, width * 4);
    if (!image) {
        ring.inFlight.pop_back();
        return 0;
    }
    image->obdata = reinterpret_cast<char*>(&ring.segment);  // where the server finds the pixels
    XLib().XShmPutImage(g_drv.dpy, window, g_drv.gc, image, 0, 0, x, y, width, height, False);
    DropWrapper(image);
    return request;
}

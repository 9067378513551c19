// Questions to the server whose answers are taken later. Xlib waits for the
// answer of each question before the next is sent; asked here, several go
// out together and cost one wait. The requests go through the protocol
// library that Xlib itself runs on, in order with Xlib's own.
#include <X11/Xlib-xcb.h>
#include <X11/Xlib.h>
#include <stdlib.h>
#include <xcb/xcb.h>

#include <memory>

#include "x11/driver.h"
#include "x11/state.h"
#include "x11/x_libraries.h"

namespace {

xcb_connection_t* Connection() { return XLib().XGetXCBConnection(g_drv.dpy); }

// Events that came in while an answer was awaited wait in the protocol
// library's queue, where neither poll() nor Xlib's count of queued events
// sees them: Xlib takes them over now.
void HandOverEvents() { XLib().XEventsQueued(g_drv.dpy, QueuedAfterReading); }

// An answer is freed also when copying it runs out of memory.
template <typename T>
using Answer = std::unique_ptr<T, void (*)(void*)>;

// Waits for the answer to a question with the protocol library's reply
// function for it; null when the server answered with an error.
template <typename Reply, typename Cookie>
Answer<Reply> Take(Reply* (*reply)(xcb_connection_t*, Cookie, xcb_generic_error_t**), DrvQuestion question) {
    xcb_generic_error_t* error = nullptr;
    Answer<Reply> answer(reply(Connection(), Cookie{question.sequence}, &error), free);
    HandOverEvents();
    free(error);
    return answer;
}

}  // namespace

DrvQuestion DrvAskChildren(XId window) { return DrvQuestion{XLib().xcb_query_tree(Connection(), window).sequence}; }

DrvQuestion DrvAskNumbers(XId window, const char* name) {
    const xcb_atom_t atom = xcb_atom_t(DrvAtom(name));
    // As much as any property of the device holds, of any type.
    return DrvQuestion{
        XLib().xcb_get_property(Connection(), 0, window, atom, XCB_GET_PROPERTY_TYPE_ANY, 0, 65536).sequence};
}

bool DrvTakeChildren(DrvQuestion question, std::vector<XId>* children) {
    children->clear();
    Answer<xcb_query_tree_reply_t> reply = Take(XLib().xcb_query_tree_reply, question);
    if (!reply) return false;
    const xcb_window_t* list = XLib().xcb_query_tree_children(reply.get());
    children->assign(list, list + XLib().xcb_query_tree_children_length(reply.get()));
    return true;
}

bool DrvTakeNumbers(DrvQuestion question, std::vector<uint32_t>* values) {
    values->clear();
    Answer<xcb_get_property_reply_t> reply = Take(XLib().xcb_get_property_reply, question);
    if (!reply || reply->type == XCB_NONE || reply->format != 32) return false;
    const uint32_t* items = static_cast<const uint32_t*>(XLib().xcb_get_property_value(reply.get()));
    values->assign(items, items + reply->value_len);
    return true;
}

void DrvDropAnswer(DrvQuestion question) { XLib().xcb_discard_reply(Connection(), question.sequence); }

void DrvSendQuestions() { XLib().xcb_flush(Connection()); }

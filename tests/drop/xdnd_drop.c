/* Drops one file onto a window as a file manager does, through the X drag-and-drop protocol
 * (XDND): the test's stand-in for a player dragging a save onto the game, which xdotool cannot
 * do. Works for any XDND target, the SDL window on Linux and Wine's windows alike.
 *   xdnd_drop WINDOW FILE      WINDOW as xdotool gives it; exits 0 once the target finished
 *                               the drop, 1 when it refused it or did not answer in 10 s. */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/select.h>
#include <time.h>

/* Shared by all the helpers and filled in by main: the display and the atoms must be set before
   drop_target runs, and source before the first send_message, which puts it into the message. */
static Display *dpy;
static Window source;
static Atom aware, selection, enter, position, status, drop, finished, copy, uri_list;

/* The window itself or the first one below it that takes drops, and the version it speaks. */
static Window drop_target(Window window, long *version) {
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char *data = NULL;
    /* Xlib hands back 32-bit property items as an array of C long, whatever the size of long,
       hence the cast below. At most one item is asked for, and False leaves the property in place. */
    if (XGetWindowProperty(dpy, window, aware, 0, 1, False, XA_ATOM, &type, &format, &count,
                           &after, &data) == Success && data && count == 1) {
        *version = *(long *)data;
        XFree(data);
        return window;
    }
    /* A property of another type, or one without items, can still come with a buffer to free. */
    if (data) XFree(data);
    Window root, parent, *children = NULL, found = None;
    unsigned int n = 0;
    if (!XQueryTree(dpy, window, &root, &parent, &children, &n)) return None;
    /* Goes depth first and stops at the first hit, so the version belongs to the window that is
       returned. */
    for (unsigned int i = 0; i < n && found == None; ++i) found = drop_target(children[i], version);
    if (children) XFree(children);
    return found;
}

static void send_message(Window target, Atom type, long l1, long l2, long l3, long l4) {
    XEvent event = {0};
    event.xclient.type = ClientMessage;
    event.xclient.window = target;
    event.xclient.message_type = type;
    event.xclient.format = 32;
    /* The protocol's messages from the source carry its window in the first slot, which is where
       the target sends its answers; l1 to l4 fill the other four. */
    event.xclient.data.l[0] = (long)source;
    event.xclient.data.l[1] = l1;
    event.xclient.data.l[2] = l2;
    event.xclient.data.l[3] = l3;
    event.xclient.data.l[4] = l4;
    XSendEvent(dpy, target, False, NoEventMask, &event);
    XFlush(dpy);
}

/* file:// and the path, every byte but the unreserved ones percent-encoded. */
static char *file_uri(const char *path) {
    char *uri = malloc(strlen(path) * 3 + 16), *out = uri;
    out += sprintf(out, "file://");
    /* Read as unsigned, so that a UTF-8 byte such as C3 prints as %C3 and is not sign-extended to
       eight digits. */
    for (const unsigned char *p = (const unsigned char *)path; *p; ++p) {
        if ((*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z') || (*p >= '0' && *p <= '9') ||
            strchr("/-_.~", *p)) {
            *out++ = (char)*p;
        } else {
            out += sprintf(out, "%%%02X", *p);
        }
    }
    strcpy(out, "\r\n");
    return uri;
}

static void answer(const XSelectionRequestEvent *request, const char *uri) {
    XEvent reply = {0};
    reply.xselection.type = SelectionNotify;
    reply.xselection.requestor = request->requestor;
    reply.xselection.selection = request->selection;
    reply.xselection.target = request->target;
    reply.xselection.time = request->time;
    /* A reply whose property is None tells the requestor that the conversion was refused. That
       stands for any target but text/uri-list; otherwise the data is stored first and the reply
       then names the property that holds it. */
    reply.xselection.property = None;
    if (request->target == uri_list && request->property != None) {
        XChangeProperty(dpy, request->requestor, request->property, uri_list, 8, PropModeReplace,
                        (const unsigned char *)uri, (int)strlen(uri));
        reply.xselection.property = request->property;
    }
    XSendEvent(dpy, request->requestor, False, NoEventMask, &reply);
    XFlush(dpy);
}

int main(int argc, char **argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: xdnd_drop WINDOW FILE\n");
        return 2;
    }
    dpy = XOpenDisplay(NULL);
    if (!dpy) {
        fprintf(stderr, "xdnd_drop: no display\n");
        return 1;
    }
    aware = XInternAtom(dpy, "XdndAware", False);
    selection = XInternAtom(dpy, "XdndSelection", False);
    enter = XInternAtom(dpy, "XdndEnter", False);
    position = XInternAtom(dpy, "XdndPosition", False);
    status = XInternAtom(dpy, "XdndStatus", False);
    drop = XInternAtom(dpy, "XdndDrop", False);
    finished = XInternAtom(dpy, "XdndFinished", False);
    copy = XInternAtom(dpy, "XdndActionCopy", False);
    uri_list = XInternAtom(dpy, "text/uri-list", False);

    long version = 0;
    const Window window = (Window)strtoul(argv[1], NULL, 0);
    const Window target = drop_target(window, &version);
    if (target == None) {
        fprintf(stderr, "xdnd_drop: window %s takes no drops\n", argv[1]);
        return 1;
    }
    /* Both sides must speak a version they know, so the lower of the target's and 5 is used. */
    if (version > 5) version = 5;
    XWindowAttributes attributes;
    XGetWindowAttributes(dpy, target, &attributes);
    int x = 0, y = 0;
    Window child;
    /* XdndPosition carries root window coordinates, so the middle of the target is translated to
       them. */
    XTranslateCoordinates(dpy, target, DefaultRootWindow(dpy), attributes.width / 2,
                          attributes.height / 2, &x, &y, &child);
    /* This window is never mapped; it exists to own the selection and to receive the target's
       messages. It must own the selection before the target hears of the drag, as the target may
       ask for the data at once. */
    source = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(dpy, selection, source, CurrentTime);
    char *uri = file_uri(argv[2]);

    /* The version sits in the top byte, so 5 gives 0x05000000. The lowest bit stays clear: the
       types offered fit into the three slots of the message, and just one is used. */
    send_message(target, enter, version << 24, (long)uri_list, None, None);
    /* The point is packed with x in the high half: 640, 360 becomes 640 * 65536 + 360 = 41943400. */
    send_message(target, position, 0, (x << 16) | y, CurrentTime, (long)copy);
    const time_t deadline = time(NULL) + 10;
    int dropped = 0;
    while (time(NULL) < deadline) {
        /* XPending is asked before select because Xlib may already have read events into its own
           queue, where select cannot see them. The tenth of a second keeps the deadline checked
           while the target is silent. */
        if (!XPending(dpy)) {
            fd_set fds;
            FD_ZERO(&fds);
            FD_SET(ConnectionNumber(dpy), &fds);
            struct timeval wait = {0, 100000};
            select(ConnectionNumber(dpy) + 1, &fds, NULL, NULL, &wait);
            continue;
        }
        XEvent event;
        XNextEvent(dpy, &event);
        /* Served both before and after the drop, since a target may look at the data while the
           drag is still over it. */
        if (event.type == SelectionRequest) {
            answer(&event.xselectionrequest, uri);
        } else if (event.type == ClientMessage && event.xclient.message_type == status &&
                   !dropped) {
            /* Bit 0 of the status says whether the target accepts. Only the first status counts:
               once the drop is sent, later ones are passed over, so it is not sent twice. */
            if (!(event.xclient.data.l[1] & 1)) {
                fprintf(stderr, "xdnd_drop: the window refuses the drop\n");
                return 1;
            }
            send_message(target, drop, 0, CurrentTime, 0, 0);
            dropped = 1;
        } else if (event.type == ClientMessage && event.xclient.message_type == finished) {
            return 0;
        }
    }
    fprintf(stderr, "xdnd_drop: no answer from the window within 10 s\n");
    return 1;
}

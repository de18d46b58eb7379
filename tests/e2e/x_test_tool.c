/* What the end-to-end tests need of X beyond xdotool and xwininfo:
     x_test_tool close <window name>   asks the window to close, as a window manager does
                                       (a WM_DELETE_WINDOW client message)
     x_test_tool intern <atom name>    makes the atom exist, as a window manager would
   Exit code 0 on success. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <stdio.h>
#include <string.h>

static Window findByName(Display* display, Window parent, const char* name) {
    Window root, grandparent, *children = NULL, found = 0;
    unsigned int count = 0;
    char* windowName = NULL;
    if (XFetchName(display, parent, &windowName) && windowName) {
        int same = strcmp(windowName, name) == 0;
        XFree(windowName);
        if (same) return parent;
    }
    if (!XQueryTree(display, parent, &root, &grandparent, &children, &count)) return 0;
    for (unsigned int i = 0; i < count && !found; ++i) found = findByName(display, children[i], name);
    if (children) XFree(children);
    return found;
}

static int sendCloseRequest(Display* display, const char* name) {
    Window window = findByName(display, DefaultRootWindow(display), name);
    if (!window) {
        fprintf(stderr, "no window named '%s'\n", name);
        return 1;
    }
    XEvent event;
    memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long)XInternAtom(display, "WM_DELETE_WINDOW", False);
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    return 0;
}

int main(int argc, char** argv) {
    if (argc != 3 || (strcmp(argv[1], "close") != 0 && strcmp(argv[1], "intern") != 0)) {
        fprintf(stderr, "usage: %s close <window name> | intern <atom name>\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "no display\n");
        return 1;
    }
    int status = 0;
    if (strcmp(argv[1], "close") == 0) {
        status = sendCloseRequest(display, argv[2]);
    } else {
        status = XInternAtom(display, argv[2], False) == None;
    }
    XCloseDisplay(display);
    return status;
}

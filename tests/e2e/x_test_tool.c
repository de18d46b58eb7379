/* What the end-to-end tests need of X beyond xdotool and xwininfo:
     x_test_tool close <window name>   asks the window to close, as a window manager does
                                       (a WM_DELETE_WINDOW client message)
     x_test_tool intern <atom name>    makes the atom exist, as a window manager would
     x_test_tool find <window name>    prints the id of a shown window of that name; exit code 1
                                       when there is none (xdotool misses UTF-8 names)
     x_test_tool record                prints what clients do, after a first line "recording"
                                       once it records, until it is killed: the text any client
                                       draws, a line for each line of text (a drawable and a
                                       baseline), and "destroyed <id>" for each window a client
                                       destroys
   Exit code 0 on success. */
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/Xutil.h>
#include <X11/extensions/record.h>

#include <stdio.h>
#include <string.h>

/* The name as stored, in whatever encoding (STRING or UTF8_STRING): equal bytes. */
static int named(Display* display, Window window, const char* name) {
    XTextProperty property;
    if (!XGetWMName(display, window, &property) || !property.value) return 0;
    int same = property.nitems == strlen(name) && memcmp(property.value, name, property.nitems) == 0;
    XFree(property.value);
    return same;
}

static Window findByName(Display* display, Window parent, const char* name, int shownOnly) {
    XWindowAttributes attributes;
    if (named(display, parent, name) &&
        (!shownOnly || (XGetWindowAttributes(display, parent, &attributes) && attributes.map_state == IsViewable)))
        return parent;
    Window root, grandparent, *children = NULL, found = 0;
    unsigned int count = 0;
    if (!XQueryTree(display, parent, &root, &grandparent, &children, &count)) return 0;
    for (unsigned int i = 0; i < count && !found; ++i) found = findByName(display, children[i], name, shownOnly);
    if (children) XFree(children);
    return found;
}

static int sendCloseRequest(Display* display, const char* name) {
    Window window = findByName(display, DefaultRootWindow(display), name, 0);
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

static int printShownWindow(Display* display, const char* name) {
    Window window = findByName(display, DefaultRootWindow(display), name, 1);
    if (window) printf("%lu\n", window);
    return window == 0;
}

/* Prints a character of a 16-bit string (CHAR2B, first byte high) as UTF-8. */
static void printCode(unsigned int code) {
    if (code < 0x80) {
        putchar((int)code);
    } else if (code < 0x800) {
        putchar((int)(0xC0 | code >> 6));
        putchar((int)(0x80 | (code & 0x3F)));
    } else {
        putchar((int)(0xE0 | code >> 12));
        putchar((int)(0x80 | (code >> 6 & 0x3F)));
        putchar((int)(0x80 | (code & 0x3F)));
    }
}

static void printString(const unsigned char* text, unsigned int characters, int wide) {
    for (unsigned int i = 0; i < characters; ++i) {
        if (wide) printCode((unsigned int)text[2 * i] << 8 | text[2 * i + 1]);
        else putchar(text[i]);
    }
}

/* The strings of one PolyText or ImageText request, bytes bounded by the request's length. Xlib
   may draw a line of text a character a request: requests on the line before make one line. */
static Drawable lineDrawable = None;  /* of the line of text printed last, None once it ended */
static short lineBaseline = 0;

static void endTextLine(void) {
    if (lineDrawable != None) putchar('\n');
    lineDrawable = None;
}

static void printDrawnText(const unsigned char* request, unsigned int bytes) {
    if (bytes < 16) return;
    CARD32 drawable;
    short baseline;
    memcpy(&drawable, request + 4, sizeof drawable);
    memcpy(&baseline, request + 14, sizeof baseline);
    if (drawable != lineDrawable || baseline != lineBaseline) endTextLine();
    lineDrawable = drawable;
    lineBaseline = baseline;
    const int wide = request[0] == X_PolyText16 || request[0] == X_ImageText16;
    const unsigned int width = wide ? 2 : 1;
    /* Both kinds start with drawable, gc, x and y after the 4-byte header. */
    unsigned int at = 16;
    if (request[0] == X_ImageText8 || request[0] == X_ImageText16) {
        const unsigned int characters = request[1];
        if (at + characters * width <= bytes) printString(request + at, characters, wide);
    } else {
        /* Text items: a length and a delta before the string; length 255 shifts the font. */
        while (at + 2 <= bytes) {
            const unsigned int characters = request[at];
            if (characters == 255) {
                at += 5;
                continue;
            }
            if (at + 2 + characters * width > bytes) break;
            printString(request + at + 2, characters, wide);
            at += 2 + characters * width;
        }
    }
    fflush(stdout);
}

static void onRecorded(XPointer unused, XRecordInterceptData* data) {
    (void)unused;
    if (data->category == XRecordStartOfData) {
        puts("recording");
        fflush(stdout);
    } else if (data->category == XRecordFromClient && data->data_len >= 2 && data->data[0] == X_DestroyWindow) {
        CARD32 window;
        memcpy(&window, data->data + 4, sizeof window);
        endTextLine();
        printf("destroyed %lu\n", (unsigned long)window);
        fflush(stdout);
    } else if (data->category == XRecordFromClient && data->data_len > 0) {
        printDrawnText(data->data, data->data_len * 4);
    }
    XRecordFreeData(data);
}

/* RECORD's data come on a connection of their own; the context is made on another. */
static int record(Display* control) {
    Display* data = XOpenDisplay(NULL);
    int major, minor;
    if (!data || !XRecordQueryVersion(control, &major, &minor)) {
        fprintf(stderr, "no RECORD extension\n");
        return 1;
    }
    XRecordRange* ranges[2] = {XRecordAllocRange(), XRecordAllocRange()};
    ranges[0]->core_requests.first = ranges[0]->core_requests.last = X_DestroyWindow;
    ranges[1]->core_requests.first = X_PolyText8;
    ranges[1]->core_requests.last = X_ImageText16;
    XRecordClientSpec clients = XRecordAllClients;
    XRecordContext context = XRecordCreateContext(control, 0, &clients, 1, ranges, 2);
    XFree(ranges[0]);
    XFree(ranges[1]);
    XSync(control, False);
    if (!context || !XRecordEnableContext(data, context, onRecorded, NULL)) {
        fprintf(stderr, "could not record\n");
        return 1;
    }
    return 0;
}

int main(int argc, char** argv) {
    const char* command = argc > 1 ? argv[1] : "";
    const int known = (argc == 3 && (strcmp(command, "close") == 0 || strcmp(command, "intern") == 0 ||
                                     strcmp(command, "find") == 0)) ||
                      (argc == 2 && strcmp(command, "record") == 0);
    if (!known) {
        fprintf(stderr, "usage: %s close <window name> | intern <atom name> | find <window name> | record\n",
                argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "no display\n");
        return 1;
    }
    int status = 0;
    if (strcmp(command, "close") == 0) {
        status = sendCloseRequest(display, argv[2]);
    } else if (strcmp(command, "intern") == 0) {
        status = XInternAtom(display, argv[2], False) == None;
    } else if (strcmp(command, "find") == 0) {
        status = printShownWindow(display, argv[2]);
    } else {
        status = record(display);
    }
    XCloseDisplay(display);
    return status;
}

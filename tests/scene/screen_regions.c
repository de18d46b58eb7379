/* Counts pixels of the X screen by colour inside rectangles, for the end-to-end check.
     screen_regions <left> <top> <right> <bottom> ...   (right and bottom exclusive)
   prints one line per rectangle: "lit=<n> orange=<n> grey=<n>", where lit is any pixel whose
   brightest channel exceeds 40, orange one with red well above green and almost no blue,
   and grey one whose channels lie within 40 of each other. Exit code 0 on success. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <stdio.h>
#include <stdlib.h>

static int channel(unsigned long pixel, unsigned long mask) {
    int shift = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    return (int)((pixel >> shift) & mask) * 255 / (int)mask;
}

int main(int argc, char** argv) {
    if (argc < 5 || (argc - 1) % 4 != 0) {
        fprintf(stderr, "usage: screen_regions <left> <top> <right> <bottom> ...\n");
        return 2;
    }
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "cannot open the display\n");
        return 1;
    }
    Window root = DefaultRootWindow(display);
    XWindowAttributes attributes;
    XGetWindowAttributes(display, root, &attributes);
    XImage* image = XGetImage(display, root, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (!image) {
        fprintf(stderr, "cannot read the screen\n");
        return 1;
    }
    for (int arg = 1; arg < argc; arg += 4) {
        int left = atoi(argv[arg]), top = atoi(argv[arg + 1]), right = atoi(argv[arg + 2]), bottom = atoi(argv[arg + 3]);
        long lit = 0, orange = 0, grey = 0;
        for (int y = top; y < bottom && y < image->height; ++y) {
            for (int x = left; x < right && x < image->width; ++x) {
                unsigned long pixel = XGetPixel(image, x, y);
                int r = channel(pixel, image->red_mask), g = channel(pixel, image->green_mask),
                    b = channel(pixel, image->blue_mask);
                int brightest = r > g ? (r > b ? r : b) : (g > b ? g : b);
                int darkest = r < g ? (r < b ? r : b) : (g < b ? g : b);
                if (brightest <= 40) continue;
                ++lit;
                if (r > 80 && r * 10 > g * 16 && b * 4 < r) ++orange;
                if (brightest - darkest <= 40) ++grey;
            }
        }
        printf("lit=%ld orange=%ld grey=%ld\n", lit, orange, grey);
    }
    XDestroyImage(image);
    XCloseDisplay(display);
    return 0;
}

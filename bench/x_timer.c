/*
 * x_timer: how long a person waits for a menu, seen from the X server.
 *
 * It starts the clock, asks for a menu in one of three ways, and notes when
 * the menu's window is mapped and when it is drawn:
 *   x_timer [options] -- PROGRAM ARGS...   exec the program (a cold start);
 *   x_timer [options] -s PID               send SIGUSR1 to a resident menu;
 *   x_timer [options] -T X,Y [-s PID]      tap (XTest button 1) at X,Y.
 * "Drawn" is the last DAMAGE rectangle inside the menu's window before QUIET
 * ms without one. After each run the program started is ended (exec), or
 * Escape is pressed and the menu's unmapping awaited (signal, tap).
 *
 * Options:
 *   -n RUNS      runs (default 1)
 *   -q QUIET     ms of calm that end a drawing (default 300)
 *   -t TIMEOUT   ms before a run is given up (default 10000)
 *   -S WINDOW    a device screen: its children count as top-level windows
 *   -C CLASS     only a window whose _DEVICE_CLASS is CLASS is the menu
 *   -v           also check the drawn menu: still 1 s later, lit pixels
 *
 * One CSV line a run on standard output:
 *   run,map_ms,first_ms,drawn_ms,damages,vmhwm_kb,vmrss_kb[,still,lit]
 * with -1 for what did not happen. The memory is the process's (the one
 * started, or PID) at the end of the drawing.
 *
 * Build: cc -O2 -o x_timer x_timer.c -lX11 -lXdamage -lXfixes -lXtst
 */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/XTest.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

struct options {
	int runs, quiet_ms, timeout_ms, verify;
	pid_t pid;              /* -s */
	int tap_x, tap_y;       /* -T, or -1 */
	Window screen;          /* -S, or 0 */
	const char *class_name; /* -C, or NULL */
	char **program;         /* after --, or NULL */
};

struct box { Window id; int x, y, w, h; };

/* What the watcher knows of the windows seen so far in one run. */
struct watch {
	Display *dpy;
	int damage_event;
	Atom class_atom;
	int screen_x, screen_y; /* the device screen's origin on the root */
	struct box boxes[256];
	int count;
	struct box *menu;
};

static double now_ms(void)
{
	struct timespec ts;
	clock_gettime(CLOCK_MONOTONIC, &ts);
	return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

static void pause_ms(int ms)
{
	struct timespec ts = { ms / 1000, (ms % 1000) * 1000000L };
	nanosleep(&ts, NULL);
}

static void usage(void)
{
	fputs("usage: x_timer [-n RUNS] [-q QUIET] [-t TIMEOUT] [-S WINDOW] [-C CLASS] [-v]\n"
	      "               (-- PROGRAM ARGS... | -s PID | -T X,Y [-s PID])\n", stderr);
	exit(2);
}

static struct options read_options(int argc, char **argv)
{
	struct options o = { 1, 300, 10000, 0, 0, -1, -1, 0, NULL, NULL };
	int c;
	while ((c = getopt(argc, argv, "n:q:t:s:T:S:C:v")) != -1) {
		switch (c) {
		case 'n': o.runs = atoi(optarg); break;
		case 'q': o.quiet_ms = atoi(optarg); break;
		case 't': o.timeout_ms = atoi(optarg); break;
		case 's': o.pid = atoi(optarg); break;
		case 'T': if (sscanf(optarg, "%d,%d", &o.tap_x, &o.tap_y) != 2) usage(); break;
		case 'S': o.screen = strtoul(optarg, NULL, 0); break;
		case 'C': o.class_name = optarg; break;
		case 'v': o.verify = 1; break;
		default: usage();
		}
	}
	if (optind < argc)
		o.program = argv + optind;
	/* exactly one way of asking */
	int ways = (o.program != NULL) + (o.tap_x >= 0) + (o.pid && o.tap_x < 0);
	if (ways != 1 || o.runs < 1)
		usage();
	return o;
}

static void read_memory(pid_t pid, long *hwm, long *rss)
{
	char path[64], line[256];
	*hwm = *rss = -1;
	snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
	FILE *f = fopen(path, "r");
	if (!f)
		return;
	while (fgets(line, sizeof line, f)) {
		if (!strncmp(line, "VmHWM:", 6))
			*hwm = atol(line + 6);
		else if (!strncmp(line, "VmRSS:", 6))
			*rss = atol(line + 6);
	}
	fclose(f);
}

static struct box *box_of(struct watch *w, Window id, int add)
{
	for (int i = 0; i < w->count; i++)
		if (w->boxes[i].id == id)
			return &w->boxes[i];
	if (!add || w->count == (int)(sizeof w->boxes / sizeof w->boxes[0]))
		return NULL;
	w->boxes[w->count].id = id;
	return &w->boxes[w->count++];
}

/* Geometry reported relative to its parent, kept relative to the root. */
static void place(struct watch *w, const struct options *o, Window id, Window parent,
		  int x, int y, int width, int height)
{
	struct box *b = box_of(w, id, 1);
	if (!b)
		return;
	int on_screen = o->screen && parent == o->screen;
	b->x = x + (on_screen ? w->screen_x : 0);
	b->y = y + (on_screen ? w->screen_y : 0);
	b->w = width;
	b->h = height;
}

static int has_class(struct watch *w, const struct options *o, Window id)
{
	if (!o->class_name)
		return 1;
	Atom type;
	int format;
	unsigned long n, after;
	unsigned char *data = NULL;
	int same = 0;
	if (XGetWindowProperty(w->dpy, id, w->class_atom, 0, 64, False, AnyPropertyType,
			       &type, &format, &n, &after, &data) == Success && data && format == 8)
		same = n == strlen(o->class_name) && !memcmp(data, o->class_name, n);
	if (data)
		XFree(data);
	return same;
}

static int overlaps(const struct box *b, const XRectangle *r)
{
	return r->x < b->x + b->w && r->x + r->width > b->x &&
	       r->y < b->y + b->h && r->y + r->height > b->y;
}

static void take_event(struct watch *w, const struct options *o, XEvent *ev, double t,
		       double *mapped, double *first, double *last, int *damages)
{
	if (ev->type == CreateNotify) {
		XCreateWindowEvent *e = &ev->xcreatewindow;
		place(w, o, e->window, e->parent, e->x, e->y, e->width, e->height);
	} else if (ev->type == ConfigureNotify) {
		XConfigureEvent *e = &ev->xconfigure;
		place(w, o, e->window, e->event, e->x, e->y, e->width, e->height);
	} else if (ev->type == MapNotify && !w->menu) {
		XMapEvent *e = &ev->xmap;
		struct box *b = box_of(w, e->window, 0);
		XWindowAttributes a;
		if (!b && XGetWindowAttributes(w->dpy, e->window, &a)) {
			place(w, o, e->window, e->event, a.x, a.y, a.width, a.height);
			b = box_of(w, e->window, 0);
		}
		if (b && b->w > 1 && b->h > 1 && has_class(w, o, b->id)) {
			w->menu = b;
			*mapped = t;
		}
	} else if (ev->type == w->damage_event + XDamageNotify) {
		XDamageNotifyEvent *e = (XDamageNotifyEvent *)ev;
		if (w->menu && overlaps(w->menu, &e->area)) {
			if (*first < 0)
				*first = t;
			*last = t;
			(*damages)++;
		}
	}
}

/* Waits until the menu is mapped and then calm for QUIET ms; times are
 * relative to t0. Returns 0, or -1 when the run timed out. */
static int await_drawn(struct watch *w, const struct options *o, double t0,
		       double *mapped, double *first, double *last, int *damages)
{
	*mapped = *first = *last = -1;
	*damages = 0;
	for (;;) {
		while (XPending(w->dpy)) {
			XEvent ev;
			XNextEvent(w->dpy, &ev);
			take_event(w, o, &ev, now_ms() - t0, mapped, first, last, damages);
		}
		double t = now_ms() - t0;
		int wait = o->quiet_ms;
		if (w->menu) {
			double calm_since = *last >= 0 ? *last : *mapped;
			if (t - calm_since >= o->quiet_ms)
				return 0;
			wait = (int)(o->quiet_ms - (t - calm_since)) + 1;
		}
		if (t > o->timeout_ms)
			return -1;
		struct pollfd p = { ConnectionNumber(w->dpy), POLLIN, 0 };
		poll(&p, 1, wait);
	}
}

static void await_gone(struct watch *w, Window id)
{
	double t0 = now_ms();
	while (now_ms() - t0 < 3000) {
		while (XPending(w->dpy)) {
			XEvent ev;
			XNextEvent(w->dpy, &ev);
			if ((ev.type == UnmapNotify && ev.xunmap.window == id) ||
			    (ev.type == DestroyNotify && ev.xdestroywindow.window == id))
				return;
		}
		struct pollfd p = { ConnectionNumber(w->dpy), POLLIN, 0 };
		poll(&p, 1, 20);
	}
	fputs("x_timer: the menu did not go away\n", stderr);
}

static void forget_events(Display *dpy)
{
	XSync(dpy, False);
	while (XPending(dpy)) {
		XEvent ev;
		XNextEvent(dpy, &ev);
	}
}

/* A hash of the window's pixels as shown (the part on the screen), and how
 * many differ from its commonest colour (text and icons, whatever the
 * menu's background). */
static unsigned long long look_at(Display *dpy, Window id, long *lit)
{
	XWindowAttributes a;
	Window root = DefaultRootWindow(dpy), child;
	unsigned long long hash = 1469598103934665603ULL;
	int x, y;
	*lit = -1;
	if (!XGetWindowAttributes(dpy, id, &a) || !XTranslateCoordinates(dpy, id, root, 0, 0, &x, &y, &child))
		return 0;
	int right = x + a.width, bottom = y + a.height;
	if (x < 0) x = 0;
	if (y < 0) y = 0;
	if (right > DisplayWidth(dpy, 0)) right = DisplayWidth(dpy, 0);
	if (bottom > DisplayHeight(dpy, 0)) bottom = DisplayHeight(dpy, 0);
	if (right <= x || bottom <= y)
		return 0;
	XImage *im = XGetImage(dpy, root, x, y, right - x, bottom - y, AllPlanes, ZPixmap);
	if (!im)
		return 0;
	unsigned long colours[32];
	long counts[32];
	int kinds = 0;
	for (int j = 0; j < im->height; j++)
		for (int i = 0; i < im->width; i++) {
			unsigned long px = XGetPixel(im, i, j) & 0xffffff;
			hash = (hash ^ px) * 1099511628211ULL;
			int k = 0;
			while (k < kinds && colours[k] != px)
				k++;
			if (k == kinds && kinds < 32) {
				colours[kinds] = px;
				counts[kinds++] = 0;
			}
			if (k < kinds)
				counts[k]++;
		}
	int common = 0;
	for (int k = 1; k < kinds; k++)
		if (counts[k] > counts[common])
			common = k;
	*lit = 0;
	for (int j = 0; j < im->height; j++)
		for (int i = 0; i < im->width; i++)
			if ((XGetPixel(im, i, j) & 0xffffff) != colours[common])
				(*lit)++;
	XDestroyImage(im);
	return hash;
}

int main(int argc, char **argv)
{
	struct options o = read_options(argc, argv);
	struct watch w = { 0 };
	w.dpy = XOpenDisplay(NULL);
	if (!w.dpy) {
		fputs("x_timer: cannot open the display\n", stderr);
		return 1;
	}
	int error_base;
	if (!XDamageQueryExtension(w.dpy, &w.damage_event, &error_base)) {
		fputs("x_timer: the server has no DAMAGE extension\n", stderr);
		return 1;
	}
	Window root = DefaultRootWindow(w.dpy);
	XSelectInput(w.dpy, root, SubstructureNotifyMask);
	w.class_atom = XInternAtom(w.dpy, "_DEVICE_CLASS", False);
	if (o.screen) {
		Window child;
		XSelectInput(w.dpy, o.screen, SubstructureNotifyMask);
		if (!XTranslateCoordinates(w.dpy, o.screen, root, 0, 0, &w.screen_x, &w.screen_y, &child)) {
			fputs("x_timer: no such screen window\n", stderr);
			return 1;
		}
	}
	XDamageCreate(w.dpy, root, XDamageReportRawRectangles);
	KeyCode escape = XKeysymToKeycode(w.dpy, XK_Escape);

	printf("run,map_ms,first_ms,drawn_ms,damages,vmhwm_kb,vmrss_kb%s\n", o.verify ? ",still,lit" : "");
	for (int run = 0; run < o.runs; run++) {
		w.count = 0;
		w.menu = NULL;
		/* the pointer rests away from any menu, or on the place to tap */
		if (o.tap_x >= 0)
			XTestFakeMotionEvent(w.dpy, DefaultScreen(w.dpy), o.tap_x, o.tap_y, CurrentTime);
		else
			XWarpPointer(w.dpy, None, root, 0, 0, 0, 0, DisplayWidth(w.dpy, 0) - 1,
				     DisplayHeight(w.dpy, 0) - 1);
		XSync(w.dpy, False);
		pause_ms(20);
		forget_events(w.dpy);

		pid_t started = 0;
		double t0 = now_ms();
		if (o.program) {
			started = fork();
			if (started == 0) {
				execvp(o.program[0], o.program);
				_exit(127);
			}
		} else if (o.tap_x >= 0) {
			XTestFakeButtonEvent(w.dpy, 1, True, CurrentTime);
			XTestFakeButtonEvent(w.dpy, 1, False, CurrentTime);
			XFlush(w.dpy);
		} else {
			kill(o.pid, SIGUSR1);
		}
		double mapped, first, last;
		int damages;
		if (await_drawn(&w, &o, t0, &mapped, &first, &last, &damages) < 0)
			fprintf(stderr, "x_timer: run %d timed out\n", run);
		long hwm, rss;
		read_memory(started ? started : o.pid, &hwm, &rss);
		printf("%d,%.3f,%.3f,%.3f,%d,%ld,%ld", run, mapped, first, last, damages, hwm, rss);
		if (o.verify && w.menu) {
			long lit_then, lit_now;
			unsigned long long then = look_at(w.dpy, w.menu->id, &lit_then);
			pause_ms(1000);
			unsigned long long later = look_at(w.dpy, w.menu->id, &lit_now);
			printf(",%d,%ld", then == later, lit_now);
		}
		printf("\n");
		fflush(stdout);

		if (started) {
			kill(started, SIGTERM);
			waitpid(started, NULL, 0);
			forget_events(w.dpy);
		} else if (w.menu) {
			Window menu = w.menu->id;
			XTestFakeKeyEvent(w.dpy, escape, True, 0);
			XTestFakeKeyEvent(w.dpy, escape, False, 0);
			XFlush(w.dpy);
			await_gone(&w, menu);
		}
		pause_ms(100);
	}
	XCloseDisplay(w.dpy);
	return 0;
}

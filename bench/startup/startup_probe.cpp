// startup_probe: starts one program on the X display in $DISPLAY and reports
// how long it took from the process start to its first top-level window being
// mapped, and the program's peak resident memory.
//
//   startup_probe [--settle MS] [--timeout MS] PROGRAM [ARG...]
//
// Before starting the program the probe asks the X server for
// SubstructureNotify events on the root window, so the server itself tells it
// when any top-level window is mapped (MapNotify). With no window manager on
// the display a top-level window is mapped the moment the program asks for
// it, so the time is taken from the clock read just before fork() to the
// arrival of the first MapNotify of a window that is not override-redirect
// (a menu or tooltip would be). The probe then lets the program run for the
// settle time, so that its first paint counts towards its memory, and closes
// the window the way a window manager does, with WM_DELETE_WINDOW; a program
// that has not exited two seconds later gets SIGTERM, then SIGKILL. The peak
// resident memory is the kernel's ru_maxrss from wait4(), the figure that
// GNU time -v prints as "Maximum resident set size".
//
// Output, one line on stdout: map_ms=<float> maxrss_kib=<int> exit=<int>
// Exit status 0 when the window was mapped and the program exited with 0.

#include <xcb/xcb.h>

#include <poll.h>
#include <signal.h> // NOLINT(modernize-deprecated-headers): kill is POSIX, declared only here
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h> // NOLINT(modernize-deprecated-headers): clock_gettime is POSIX, declared only here
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

namespace {

double NowMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

xcb_atom_t Atom(xcb_connection_t* connection, std::string_view name) {
    const auto cookie = xcb_intern_atom(connection, 0, static_cast<uint16_t>(name.size()), name.data());
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// Waits up to timeoutMs, but never more than 10 ms so that the caller notices
// a program that died, for the next X event; nullptr when none came.
xcb_generic_event_t* NextEvent(xcb_connection_t* connection, double timeoutMs) {
    if (xcb_generic_event_t* event = xcb_poll_for_event(connection)) return event;
    if (timeoutMs <= 0 || xcb_connection_has_error(connection)) return nullptr;
    pollfd fd{xcb_get_file_descriptor(connection), POLLIN, 0};
    if (poll(&fd, 1, timeoutMs < 10 ? static_cast<int>(timeoutMs) + 1 : 10) > 0)
        return xcb_poll_for_event(connection);
    return nullptr;
}

bool Exited(pid_t pid, int& status, rusage& usage) { return wait4(pid, &status, WNOHANG, &usage) == pid; }

int ExitCode(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

} // namespace

int main(int argc, char* argv[]) {
    double settleMs = 300;
    double timeoutMs = 10000;
    int first = 1;
    while (first < argc && argv[first][0] == '-') {
        const std::string_view option = argv[first];
        if ((option == "--settle" || option == "--timeout") && first + 1 < argc) {
            (option == "--settle" ? settleMs : timeoutMs) = std::atof(argv[first + 1]);
            first += 2;
        } else {
            break;
        }
    }
    if (first >= argc) {
        std::fprintf(stderr, "usage: %s [--settle MS] [--timeout MS] PROGRAM [ARG...]\n", argv[0]);
        return 2;
    }

    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "startup_probe: cannot open the X display\n");
        return 2;
    }
    const xcb_setup_t* setup = xcb_get_setup(connection);
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(setup);
    for (int i = 0; i < screenNumber; ++i) xcb_screen_next(&screens);
    const xcb_window_t root = screens.data->root;

    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_void_cookie_t selected =
        xcb_change_window_attributes_checked(connection, root, XCB_CW_EVENT_MASK, &mask);
    if (xcb_generic_error_t* error = xcb_request_check(connection, selected)) {
        std::free(error);
        std::fprintf(stderr, "startup_probe: cannot watch the root window\n");
        return 2;
    }
    const xcb_atom_t wmProtocols = Atom(connection, "WM_PROTOCOLS");
    const xcb_atom_t wmDeleteWindow = Atom(connection, "WM_DELETE_WINDOW");

    const double start = NowMs();
    const pid_t pid = fork();
    if (pid < 0) {
        std::perror("startup_probe: fork");
        return 2;
    }
    if (pid == 0) {
        close(xcb_get_file_descriptor(connection));
        execvp(argv[first], argv + first);
        std::perror("startup_probe: exec");
        _exit(127);
    }

    int status = 0;
    rusage usage{};
    bool exited = false;
    double mappedAt = -1;
    xcb_window_t window = XCB_WINDOW_NONE;
    while (mappedAt < 0 && !exited && NowMs() - start < timeoutMs) {
        xcb_generic_event_t* event = NextEvent(connection, timeoutMs - (NowMs() - start));
        if (event && (event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
            const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
            if (map->event == root && !map->override_redirect) {
                mappedAt = NowMs();
                window = map->window;
            }
        }
        std::free(event);
        if (mappedAt < 0) exited = Exited(pid, status, usage);
    }

    if (!exited && mappedAt >= 0) {
        // Let the program paint, then close its window.
        const double settleEnd = NowMs() + settleMs;
        while (!exited && NowMs() < settleEnd) {
            std::free(NextEvent(connection, settleEnd - NowMs()));
            exited = Exited(pid, status, usage);
        }
        if (!exited) {
            xcb_client_message_event_t message{};
            message.response_type = XCB_CLIENT_MESSAGE;
            message.format = 32;
            message.window = window;
            message.type = wmProtocols;
            message.data.data32[0] = wmDeleteWindow;
            message.data.data32[1] = XCB_CURRENT_TIME;
            xcb_send_event(connection, 0, window, XCB_EVENT_MASK_NO_EVENT,
                           reinterpret_cast<const char*>(&message));
            xcb_flush(connection);
        }
    }
    for (const int signal : {0, SIGTERM, SIGKILL}) {
        if (exited) break;
        if (signal != 0) kill(pid, signal);
        const double deadline = NowMs() + 2000;
        while (!(exited = Exited(pid, status, usage)) && NowMs() < deadline) usleep(1000);
    }
    if (!exited) wait4(pid, &status, 0, &usage);
    xcb_disconnect(connection);

    const int code = ExitCode(status);
    std::printf("map_ms=%.3f maxrss_kib=%ld exit=%d\n", mappedAt < 0 ? -1.0 : mappedAt - start,
                usage.ru_maxrss, code);
    if (mappedAt < 0) std::fprintf(stderr, "startup_probe: %s mapped no window\n", argv[first]);
    return mappedAt >= 0 && code == 0 ? 0 : 1;
}

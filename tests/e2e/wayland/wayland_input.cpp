// Drives a Wayland compositor's seat as a player's devices would, through the wlroots virtual
// pointer and virtual keyboard interfaces. Each argument group is one action, done in order:
//   move X Y W H    the pointer to (X, Y) of a W x H layout, as a tablet or a VM pointer does
//   by DX DY        the pointer moved by (DX, DY), as a mouse does
//   down | up       the left button
//   press K | release K   the key of Linux input code K
//   wait MS         a pause
#include "virtual-keyboard-client.h"
#include "virtual-pointer-client.h"

#include <wayland-client.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/mman.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr std::uint32_t LEFT_BUTTON = 0x110;
constexpr std::uint32_t KEYMAP_XKB_V1 = 1;

// The compositor compiles this against its own keyboard layout files.
const char Keymap[] = "xkb_keymap {\n"
                      "  xkb_keycodes { include \"evdev+aliases(qwerty)\" };\n"
                      "  xkb_types { include \"complete\" };\n"
                      "  xkb_compat { include \"complete\" };\n"
                      "  xkb_symbols { include \"pc+us+inet(evdev)\" };\n"
                      "};\n";

struct Globals {
    wl_seat* seat = nullptr;
    zwlr_virtual_pointer_manager_v1* pointers = nullptr;
    zwp_virtual_keyboard_manager_v1* keyboards = nullptr;
};

void Announced(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
               std::uint32_t) {
    auto* globals = static_cast<Globals*>(data);
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && globals->seat == nullptr) {
        globals->seat =
            static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    } else if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0) {
        globals->pointers = static_cast<zwlr_virtual_pointer_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
    } else if (std::strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0) {
        globals->keyboards = static_cast<zwp_virtual_keyboard_manager_v1*>(
            wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1));
    }
}

void Removed(void*, wl_registry*, std::uint32_t) {}

const wl_registry_listener RegistryListener = {Announced, Removed};

std::uint32_t Now() {
    using namespace std::chrono;
    return static_cast<std::uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

bool GiveKeymap(zwp_virtual_keyboard_v1* keyboard) {
    int fd = memfd_create("keymap", MFD_CLOEXEC);
    if (fd < 0 || write(fd, Keymap, sizeof Keymap) != static_cast<ssize_t>(sizeof Keymap)) {
        return false;
    }
    zwp_virtual_keyboard_v1_keymap(keyboard, KEYMAP_XKB_V1, fd, sizeof Keymap);
    close(fd);
    return true;
}

std::uint32_t Number(char** argv, int i) {
    return static_cast<std::uint32_t>(std::strtol(argv[i], nullptr, 10));
}

} // namespace

int main(int argc, char** argv) {
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "wayland_input: no Wayland display to connect to\n");
        return 1;
    }
    Globals globals;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &RegistryListener, &globals);
    wl_display_roundtrip(display);
    if (globals.seat == nullptr || globals.pointers == nullptr || globals.keyboards == nullptr) {
        std::fprintf(stderr,
                     "wayland_input: the compositor offers no virtual pointer or keyboard\n");
        return 1;
    }
    zwlr_virtual_pointer_v1* pointer =
        zwlr_virtual_pointer_manager_v1_create_virtual_pointer(globals.pointers, globals.seat);
    zwp_virtual_keyboard_v1* keyboard =
        zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(globals.keyboards, globals.seat);
    if (!GiveKeymap(keyboard)) {
        std::fprintf(stderr, "wayland_input: cannot pass the keyboard layout\n");
        return 1;
    }
    wl_display_roundtrip(display);
    for (int i = 1; i < argc; ++i) {
        std::string action = argv[i];
        int left = argc - i - 1;
        if (action == "move" && left >= 4) {
            zwlr_virtual_pointer_v1_motion_absolute(pointer, Now(), Number(argv, i + 1),
                                                    Number(argv, i + 2), Number(argv, i + 3),
                                                    Number(argv, i + 4));
            zwlr_virtual_pointer_v1_frame(pointer);
            i += 4;
        } else if (action == "by" && left >= 2) {
            zwlr_virtual_pointer_v1_motion(pointer, Now(),
                                           wl_fixed_from_int(std::atoi(argv[i + 1])),
                                           wl_fixed_from_int(std::atoi(argv[i + 2])));
            zwlr_virtual_pointer_v1_frame(pointer);
            i += 2;
        } else if (action == "down" || action == "up") {
            zwlr_virtual_pointer_v1_button(pointer, Now(), LEFT_BUTTON, action == "down" ? 1 : 0);
            zwlr_virtual_pointer_v1_frame(pointer);
        } else if ((action == "press" || action == "release") && left >= 1) {
            zwp_virtual_keyboard_v1_key(keyboard, Now(), Number(argv, i + 1),
                                        action == "press" ? 1 : 0);
            i += 1;
        } else if (action == "wait" && left >= 1) {
            wl_display_roundtrip(display);
            std::this_thread::sleep_for(std::chrono::milliseconds(Number(argv, i + 1)));
            i += 1;
        } else {
            std::fprintf(stderr, "wayland_input: cannot read the action \"%s\"\n", argv[i]);
            return 2;
        }
        wl_display_flush(display);
    }
    wl_display_roundtrip(display);
    zwlr_virtual_pointer_v1_destroy(pointer);
    zwp_virtual_keyboard_v1_destroy(keyboard);
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return 0;
}

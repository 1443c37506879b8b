// Drives a Wayland compositor's seat as a player's devices would, through the wlroots virtual
// pointer and virtual keyboard interfaces. Each argument group is one action, done in order:
//   move X Y W H    the pointer to (X, Y) of a W x H layout, as a tablet or a VM pointer does
//   by DX DY        the pointer moved by (DX, DY), as a mouse does
//   down | up       the left button
//   press K | release K   the key of Linux input code K
//   wait MS         a pause
// With the one argument "-" it reads such actions a line at a time from standard input and
// answers each line with "done" once the compositor has them, keeping one pointer and one
// keyboard for the whole session (a keyboard made anew for each action loses keys to the
// layout change it brings).
#include "virtual-keyboard-client.h"
#include "virtual-pointer-client.h"

#include <wayland-client.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/mman.h>
#include <thread>
#include <unistd.h>
#include <vector>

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

std::uint32_t Number(const std::vector<std::string>& words, std::size_t i) {
    return static_cast<std::uint32_t>(std::strtol(words[i].c_str(), nullptr, 10));
}

struct Devices {
    wl_display* display = nullptr;
    Globals globals;
    zwlr_virtual_pointer_v1* pointer = nullptr;
    // Made at the start of a session, or at the first key of one line of actions, so that a
    // clicker brings no keyboard; its first key comes once the layout is passed on.
    zwp_virtual_keyboard_v1* keyboard = nullptr;
};

bool Keyboard(Devices& devices) {
    if (devices.keyboard != nullptr) {
        return true;
    }
    devices.keyboard = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(
        devices.globals.keyboards, devices.globals.seat);
    if (!GiveKeymap(devices.keyboard)) {
        std::fprintf(stderr, "wayland_input: cannot pass the keyboard layout\n");
        return false;
    }
    wl_display_roundtrip(devices.display);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return true;
}

bool Act(Devices& devices, const std::vector<std::string>& words) {
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& action = words[i];
        std::size_t left = words.size() - i - 1;
        if (action == "move" && left >= 4) {
            zwlr_virtual_pointer_v1_motion_absolute(devices.pointer, Now(), Number(words, i + 1),
                                                    Number(words, i + 2), Number(words, i + 3),
                                                    Number(words, i + 4));
            zwlr_virtual_pointer_v1_frame(devices.pointer);
            i += 4;
        } else if (action == "by" && left >= 2) {
            zwlr_virtual_pointer_v1_motion(devices.pointer, Now(),
                                           wl_fixed_from_int(std::atoi(words[i + 1].c_str())),
                                           wl_fixed_from_int(std::atoi(words[i + 2].c_str())));
            zwlr_virtual_pointer_v1_frame(devices.pointer);
            i += 2;
        } else if (action == "down" || action == "up") {
            zwlr_virtual_pointer_v1_button(devices.pointer, Now(), LEFT_BUTTON,
                                           action == "down" ? 1 : 0);
            zwlr_virtual_pointer_v1_frame(devices.pointer);
        } else if ((action == "press" || action == "release") && left >= 1) {
            if (!Keyboard(devices)) {
                return false;
            }
            zwp_virtual_keyboard_v1_key(devices.keyboard, Now(), Number(words, i + 1),
                                        action == "press" ? 1 : 0);
            i += 1;
        } else if (action == "wait" && left >= 1) {
            wl_display_roundtrip(devices.display);
            std::this_thread::sleep_for(std::chrono::milliseconds(Number(words, i + 1)));
            i += 1;
        } else {
            std::fprintf(stderr, "wayland_input: cannot read the action \"%s\"\n", action.c_str());
            return false;
        }
        wl_display_flush(devices.display);
    }
    wl_display_roundtrip(devices.display);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    Devices devices;
    devices.display = wl_display_connect(nullptr);
    if (devices.display == nullptr) {
        std::fprintf(stderr, "wayland_input: no Wayland display to connect to\n");
        return 1;
    }
    wl_registry* registry = wl_display_get_registry(devices.display);
    wl_registry_add_listener(registry, &RegistryListener, &devices.globals);
    wl_display_roundtrip(devices.display);
    const Globals& globals = devices.globals;
    if (globals.seat == nullptr || globals.pointers == nullptr || globals.keyboards == nullptr) {
        std::fprintf(stderr,
                     "wayland_input: the compositor offers no virtual pointer or keyboard\n");
        return 1;
    }
    devices.pointer =
        zwlr_virtual_pointer_manager_v1_create_virtual_pointer(globals.pointers, globals.seat);
    wl_display_roundtrip(devices.display);
    bool fine = true;
    if (argc == 2 && std::strcmp(argv[1], "-") == 0) {
        fine = Keyboard(devices);
        std::string line;
        while (fine && std::getline(std::cin, line)) {
            std::istringstream split(line);
            std::vector<std::string> words{std::istream_iterator<std::string>(split), {}};
            fine = Act(devices, words);
            std::cout << (fine ? "done" : "failed") << std::endl;
        }
    } else {
        fine = Act(devices, std::vector<std::string>(argv + 1, argv + argc));
    }
    zwlr_virtual_pointer_v1_destroy(devices.pointer);
    if (devices.keyboard != nullptr) {
        zwp_virtual_keyboard_v1_destroy(devices.keyboard);
    }
    wl_display_roundtrip(devices.display);
    wl_display_disconnect(devices.display);
    return fine ? 0 : 2;
}

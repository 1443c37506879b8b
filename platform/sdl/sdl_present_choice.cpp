#include "platform/sdl/sdl_present_choice.h"
#include "platform/sdl/sdl_error.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace {

enum class Forced { No, Renderer, Surface };

Forced ForcedPath() {
    const char* value = std::getenv("TEVROLIN_PRESENT");
    if (value == nullptr || *value == '\0') {
        return Forced::No;
    }
    if (std::strcmp(value, "renderer") == 0) {
        return Forced::Renderer;
    }
    if (std::strcmp(value, "surface") == 0) {
        return Forced::Surface;
    }
    std::fprintf(stderr,
                 "tevrolin: TEVROLIN_PRESENT is \"renderer\" or \"surface\", not \"%s\"; "
                 "choosing by the machine\n",
                 value);
    return Forced::No;
}

bool EnvironmentIs(const char* name, const char* value) {
    const char* set = std::getenv(name);
    return set != nullptr && std::strcmp(set, value) == 0;
}

// Settings that make the GL library render in software, and a Linux machine without any
// GPU device node, which leaves it nothing else.
bool NoGpuInSight() {
    const char* software = std::getenv("LIBGL_ALWAYS_SOFTWARE");
    if (software != nullptr && *software != '\0' && std::strcmp(software, "0") != 0) {
        return true;
    }
    for (const char* rasteriser : {"llvmpipe", "softpipe", "swrast"}) {
        if (EnvironmentIs("GALLIUM_DRIVER", rasteriser)) {
            return true;
        }
    }
    if (EnvironmentIs("SDL_RENDER_DRIVER", "software")) {
        return true;
    }
#if defined(__linux__)
    std::error_code error;
    if (!std::filesystem::exists("/dev/dri", error)) {
        return true;
    }
#endif
    return false;
}

// What a GL renderer names its rasteriser. A software one is called by its own name; the
// names below are the ones Mesa, the older Mesa and Apple give theirs.
bool SoftwareGl() {
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (getString == nullptr) {
        return false;
    }
    constexpr unsigned int GL_RENDERER_NAME = 0x1F01;
    const unsigned char* name = getString(GL_RENDERER_NAME);
    if (name == nullptr) {
        return false;
    }
    const char* text = reinterpret_cast<const char*>(name);
    for (const char* software : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer",
                                 "Apple Software Renderer", "SWR"}) {
        if (std::strstr(text, software) != nullptr) {
            return true;
        }
    }
    return false;
}

bool SoftwareRenderer(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0) {
        return false;
    }
    if ((info.flags & SDL_RENDERER_SOFTWARE) != 0 || std::strcmp(info.name, "software") == 0) {
        return true;
    }
    return std::strncmp(info.name, "opengl", 6) == 0 && SoftwareGl();
}

} // namespace

PresentPath ChoosePresentPath() {
    switch (ForcedPath()) {
    case Forced::Renderer:
        return PresentPath::Renderer;
    case Forced::Surface:
        return PresentPath::Surface;
    case Forced::No:
        break;
    }
    return NoGpuInSight() ? PresentPath::Surface : PresentPath::Renderer;
}

// A renderer that can wait for the monitor's retrace keeps the picture tear-free; the
// pacing of the flips does not depend on it.
SdlRendererOwner CreateRenderer(SDL_Window* window, bool softwareWillDo) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    SdlRendererOwner renderer{
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)};
    bool forced = softwareWillDo || ForcedPath() == Forced::Renderer;
    if (renderer == nullptr && forced) {
        renderer.reset(SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE));
    }
    if (renderer == nullptr) {
        SdlReportError("creating a renderer; presenting without one");
        return nullptr;
    }
    if (!forced && SoftwareRenderer(renderer.get())) {
        renderer.reset();
    }
    return renderer;
}

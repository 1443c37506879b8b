// Placeholder: the desktop display follows.
#include "platform/ddraw.h"

HRESULT WINAPI DirectDrawCreate(GUID*, LPDIRECTDRAW* object, IUnknown*) {
    *object = nullptr;
    return DDERR_UNSUPPORTED;
}

// Services of other platform modules that the window system calls. They are
// linked weakly: a module that is not in the build makes the service that
// needs it fail (no device context, no program started), never the link.
#pragma once

#include "device.h"
#include "gdi/surface.h"

HDC GdiCreateSurfaceDC(const Surface& surface, POINT origin, const RECT& clip) __attribute__((weak));
bool GdiGetDCSurface(HDC dc, Surface* surface) __attribute__((weak));

extern "C" {
BOOL DeleteDC(HDC dc) __attribute__((weak));
int FillRect(HDC dc, const RECT* rect, HBRUSH brush) __attribute__((weak));
LSTATUS RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD options, REGSAM access, PHKEY result) __attribute__((weak));
LSTATUS RegCloseKey(HKEY key) __attribute__((weak));
LSTATUS RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD reserved, LPWSTR keyClass, DWORD options, REGSAM access,
                        LPSECURITY_ATTRIBUTES security, PHKEY result, LPDWORD disposition) __attribute__((weak));
LSTATUS RegSetValueExW(HKEY key, LPCWSTR valueName, DWORD reserved, DWORD type, const BYTE* data, DWORD size)
    __attribute__((weak));
LSTATUS RegDeleteValueW(HKEY key, LPCWSTR valueName) __attribute__((weak));
LSTATUS RegQueryValueExW(HKEY key, LPCWSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data,
                         LPDWORD dataSize) __attribute__((weak));
BOOL CreateProcessW(LPCWSTR applicationName, LPWSTR commandLine, LPSECURITY_ATTRIBUTES processAttributes,
                    LPSECURITY_ATTRIBUTES threadAttributes, BOOL inheritHandles, DWORD creationFlags,
                    LPVOID environment, LPCWSTR currentDirectory, LPSTARTUPINFOW startupInfo,
                    LPPROCESS_INFORMATION processInformation) __attribute__((weak));
}

// Kernel services of the device: local heap, last error, string functions,
// text conversion, modules and resources, processes and system information.
#pragma once

#include <stdarg.h>

#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

// ---- Last error ----
DWORD GetLastError(void);
void SetLastError(DWORD error);

// ---- Local heap ----
#define LMEM_FIXED 0x0000
#define LMEM_ZEROINIT 0x0040
#define LPTR (LMEM_FIXED | LMEM_ZEROINIT)
HLOCAL LocalAlloc(UINT flags, size_t bytes);
HLOCAL LocalFree(HLOCAL block);  // null on success, as on the device
size_t LocalSize(HLOCAL block);

// ---- Handles ----
BOOL CloseHandle(HANDLE handle);

// ---- Strings (UTF-16) ----
int lstrlenW(LPCWSTR text);
LPWSTR lstrcpyW(LPWSTR dest, LPCWSTR src);
LPWSTR lstrcpynW(LPWSTR dest, LPCWSTR src, int count);  // count includes the terminator
LPWSTR lstrcatW(LPWSTR dest, LPCWSTR src);
// Locale-aware word sort; 0 only for strings equal under every rule.
int lstrcmpW(LPCWSTR a, LPCWSTR b);
int lstrcmpiW(LPCWSTR a, LPCWSTR b);
// printf-style formatting into a buffer of at most 1024 characters, the
// terminator included; returns the characters stored without it. A field is
// %[-][#][0][width][.precision][size]type:
//   types  d i (signed), u, x X (hexadecimal), c, s (WCHAR text), C S (8-bit
//          text), p (a pointer, all its hexadecimal digits, upper case);
//   sizes  none, l or I32: 32 bits (LONG and ULONG are 32 bits, as on the
//          device); h: 16 bits, and 8-bit for c and s; I64: 64 bits;
//          I: pointer-sized (INT_PTR, UINT_PTR, size_t); l with c, s, C, S:
//          WCHAR;
//   flags  '-' left-aligns, '#' puts 0x or 0X before hexadecimal, '0' pads
//          numbers with zeros; the precision is the least number of digits,
//          or the most characters of a text.
// '%' before any other character copies that character ("%%" gives "%").
// No '*' widths and no floating point, as on the device.
int wsprintfW(LPWSTR dest, LPCWSTR format, ...);
int wvsprintfW(LPWSTR dest, LPCWSTR format, va_list args);

#define CP_ACP 0
#define CP_UTF8 65001
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR src, int srcLen, LPWSTR dest, int destLen);
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR src, int srcLen, LPSTR dest, int destLen,
                        LPCSTR defaultChar, BOOL* usedDefault);

// ---- Modules, libraries and resources ----
// The program's entry point, defined by each program and called by the
// platform's start-up code; its result is the process's exit code.
int WinMain(HINSTANCE instance, HINSTANCE prevInstance, LPWSTR cmdLine, int cmdShow);

#define ERROR_RESOURCE_DATA_NOT_FOUND 1812L
#define ERROR_RESOURCE_TYPE_NOT_FOUND 1813L
#define ERROR_RESOURCE_NAME_NOT_FOUND 1814L

// A null name gives the running program's own module (its resources are the
// ones built into the program); a name gives a loaded library, not counted.
HMODULE GetModuleHandleW(LPCWSTR moduleName);
// The module's device path, cut to size - 1 characters and terminated; the
// characters copied. A program started from outside the device reports its
// host path.
DWORD GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size);
// A bare name (no backslash; ".dll" added when it has no extension) is looked
// for among the platform's built-in libraries, then in the program's own
// folder, then in \Windows; a name with a backslash is taken as given. Each
// load counts a reference that FreeLibrary gives back.
HMODULE LoadLibraryW(LPCWSTR fileName);
BOOL FreeLibrary(HMODULE module);
typedef intptr_t (*FARPROC)();
FARPROC GetProcAddressW(HMODULE module, LPCWSTR procName);

#define RT_CURSOR MAKEINTRESOURCEW(1)
#define RT_BITMAP MAKEINTRESOURCEW(2)
#define RT_ICON MAKEINTRESOURCEW(3)
#define RT_MENU MAKEINTRESOURCEW(4)
#define RT_DIALOG MAKEINTRESOURCEW(5)
#define RT_STRING MAKEINTRESOURCEW(6)
#define RT_GROUP_ICON MAKEINTRESOURCEW(14)
#define RT_VERSION MAKEINTRESOURCEW(16)
// Among several languages of one resource, the neutral one is taken, else
// the first stored.
HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type);
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
LPVOID LockResource(HGLOBAL data);
DWORD SizeofResource(HMODULE module, HRSRC resource);
// Copies at most bufferMax - 1 characters and terminates; returns the number
// copied, 0 for a missing string. bufferMax 0: *(LPCWSTR*)buffer receives a
// read-only pointer to the string (not terminated) and its length is returned.
int LoadStringW(HMODULE module, UINT id, LPWSTR buffer, int bufferMax);

// ---- Processes ----
typedef struct _PROCESS_INFORMATION {
    HANDLE hProcess;
    HANDLE hThread;
    DWORD dwProcessId;
    DWORD dwThreadId;
} PROCESS_INFORMATION, *LPPROCESS_INFORMATION;
typedef void* LPSTARTUPINFOW;
BOOL CreateProcessW(LPCWSTR applicationName, LPWSTR commandLine, LPSECURITY_ATTRIBUTES processAttributes,
                    LPSECURITY_ATTRIBUTES threadAttributes, BOOL inheritHandles, DWORD creationFlags,
                    LPVOID environment, LPCWSTR currentDirectory, LPSTARTUPINFOW startupInfo,
                    LPPROCESS_INFORMATION processInformation);
#define INFINITE 0xFFFFFFFF
#define WAIT_OBJECT_0 0
#define WAIT_TIMEOUT 258
#define WAIT_FAILED 0xFFFFFFFF
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);
BOOL GetExitCodeProcess(HANDLE process, LPDWORD exitCode);
DWORD GetCurrentProcessId(void);

// ---- Threads ----
// A thread runs start(parameter) and ends when it returns; its handle is
// signalled then (WaitForSingleObject) and keeps the returned code. The
// stack size, security and creation flags are not used.
typedef DWORD (*LPTHREAD_START_ROUTINE)(LPVOID parameter);
HANDLE CreateThread(LPSECURITY_ATTRIBUTES security, DWORD stackSize, LPTHREAD_START_ROUTINE start, LPVOID parameter,
                    DWORD creationFlags, LPDWORD threadId);
BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode);
// Atomic on the LONG they are given; each returns the value after the change
// (InterlockedExchangeAdd: the value before).
LONG InterlockedIncrement(LONG volatile* value);
LONG InterlockedDecrement(LONG volatile* value);
LONG InterlockedExchangeAdd(LONG volatile* value, LONG add);

typedef struct _SYSTEM_INFO {
    WORD wProcessorArchitecture;
    WORD wReserved;
    DWORD dwPageSize;
    LPVOID lpMinimumApplicationAddress;
    LPVOID lpMaximumApplicationAddress;
    DWORD dwActiveProcessorMask;
    DWORD dwNumberOfProcessors;  // the processors this process may run on
    DWORD dwProcessorType;
    DWORD dwAllocationGranularity;
    WORD wProcessorLevel;
    WORD wProcessorRevision;
} SYSTEM_INFO, *LPSYSTEM_INFO;
void GetSystemInfo(LPSYSTEM_INFO info);
void Sleep(DWORD milliseconds);
DWORD GetTickCount(void);

// ---- System information ----
#define VER_PLATFORM_WIN32_CE 3
typedef struct _OSVERSIONINFOW {
    DWORD dwOSVersionInfoSize;
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformId;
    WCHAR szCSDVersion[128];
} OSVERSIONINFOW, *LPOSVERSIONINFOW;
BOOL GetVersionExW(LPOSVERSIONINFOW info);

#define SPI_GETPLATFORMTYPE 257
#define SPI_APPBUTTONCHANGE 228
#define SPI_GETWORKAREA 48  // the screen below the taskbar, a RECT
BOOL SystemParametersInfoW(UINT action, UINT param, LPVOID data, UINT winIni);

#ifdef __cplusplus
}
#endif

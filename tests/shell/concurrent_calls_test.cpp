// The calls a menu scan makes (listing folders, display names, icons,
// shortcut targets, attributes, the local heap, comparisons, the last error)
// from several threads at once, beside a thread that reads and writes the
// registry and one that draws: every thread must get exactly the answers
// that one thread alone gets.
#include <stdlib.h>
#include <sys/stat.h>

#include <atomic>
#include <functional>
#include <string>

#include "device.h"
#include "device_fixture.h"
#include "message_queue.h"
#include "xvfb.h"
#include "gdi/fonts.h"
#include "gdi/system_image_list.h"
#include "kernel/device_root.h"
#include "kernel/library_pages.h"
#include "kernel/text.h"
#include "kernel/word_sort_ready.h"

namespace {

constexpr int kWalkers = 4;
constexpr int kMostEntries = 64;

void Put(std::string* out, const char* label, const std::u16string& text) {
    *out += label;
    *out += '=';
    *out += ToUtf8(text);
    *out += ' ';
}

void Put(std::string* out, const char* label, long long number) {
    *out += label;
    *out += '=';
    *out += std::to_string(number);
    *out += ' ';
}

int CompareFound(const void* a, const void* b) {
    return lstrcmpW(static_cast<const WIN32_FIND_DATAW*>(a)->cFileName,
                    static_cast<const WIN32_FIND_DATAW*>(b)->cFileName);
}

void DescribeEntry(const WCHAR* path, const WIN32_FIND_DATAW& found, std::string* out) {
    SHFILEINFO info{};
    Put(out, "name", found.cFileName);
    Put(out, "attr", found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN));
    Put(out, "found", (long long)SHGetFileInfo(path, 0, &info, sizeof info, SHGFI_DISPLAYNAME));
    Put(out, "display", info.szDisplayName);
    info = SHFILEINFO{};
    info.iIcon = -1;
    DWORD_PTR list = SHGetFileInfo(path, 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_DISPLAYNAME | SHGFI_SMALLICON);
    Put(out, "list", list == reinterpret_cast<DWORD_PTR>(SystemImageList()));
    Put(out, "icon", info.iIcon);
    Put(out, "display", info.szDisplayName);
    info.iIcon = -1;
    SHGetFileInfo(found.cFileName, found.dwFileAttributes, &info, sizeof info,
                  SHGFI_USEFILEATTRIBUTES | SHGFI_SYSICONINDEX | SHGFI_SMALLICON);
    Put(out, "byType", info.iIcon);
    WCHAR target[MAX_PATH];
    SetLastError(0);
    if (SHGetShortcutTarget(path, target, MAX_PATH)) {
        Put(out, "target", target);
        DWORD attributes = GetFileAttributesW(target);
        Put(out, "targetAttr", attributes);
        if (attributes == INVALID_FILE_ATTRIBUTES) Put(out, "error", GetLastError());
    }
}

// Lists a folder, sorts the listing by the word sort and describes every
// entry, then goes into each subfolder.
void WalkFolder(const WCHAR* folder, std::string* out) {
    WCHAR pattern[MAX_PATH];
    lstrcpyW(pattern, folder);
    lstrcpyW(pattern + lstrlenW(pattern), u"\\*");
    auto* entries = static_cast<WIN32_FIND_DATAW*>(LocalAlloc(LMEM_ZEROINIT, kMostEntries * sizeof(WIN32_FIND_DATAW)));
    if (!entries) {
        *out += "no memory ";
        return;
    }
    int count = 0;
    HANDLE find = FindFirstFileW(pattern, &entries[0]);
    if (find != INVALID_HANDLE_VALUE) {
        count = 1;
        while (count < kMostEntries && FindNextFileW(find, &entries[count])) ++count;
        Put(out, "end", GetLastError());
        FindClose(find);
    }
    qsort(entries, size_t(count), sizeof *entries, CompareFound);
    Put(out, "folder", folder);
    Put(out, "count", count);
    for (int i = 0; i < count; ++i) {
        if (i > 0) Put(out, "caseless", lstrcmpiW(entries[i - 1].cFileName, entries[i].cFileName) < 0);
        WCHAR path[MAX_PATH];
        lstrcpyW(path, folder);
        int length = lstrlenW(path);
        path[length] = u'\\';
        lstrcpyW(path + length + 1, entries[i].cFileName);
        DescribeEntry(path, entries[i], out);
        if (entries[i].dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) WalkFolder(path, out);
    }
    LocalFree(entries);
}

std::string WalkMenu() {
    std::string out;
    WalkFolder(u"\\Menu", &out);
    return out;
}

struct Walker {
    const std::string* expected = nullptr;  // null: keep the first walk
    int rounds = 0;
    std::string first;
    int mismatches = 0;
};

DWORD WalkRounds(LPVOID parameter) {
    auto* walker = static_cast<Walker*>(parameter);
    for (int round = 0; round < walker->rounds; ++round) {
        std::string walk = WalkMenu();
        if (round == 0) walker->first = walk;
        const std::string& expected = walker->expected ? *walker->expected : walker->first;
        if (walk != expected) ++walker->mismatches;
    }
    return 0;
}

// Reads and writes HKEY_CURRENT_USER and HKEY_CLASSES_ROOT until told to
// stop; every value read back must be the one written, and a registered
// type must keep its class.
struct RegistryTraffic {
    std::atomic<bool> stop{false};
    int rounds = 0;
    int faults = 0;
};

bool WriteAndReadBack(HKEY root, const WCHAR* path, DWORD value) {
    HKEY key;
    if (RegCreateKeyExW(root, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return false;
    DWORD back = 0, type = 0, size = sizeof back;
    bool ok = RegSetValueExW(key, u"Count", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value) ==
                  ERROR_SUCCESS &&
              RegQueryValueExW(key, u"Count", nullptr, &type, reinterpret_cast<BYTE*>(&back), &size) == ERROR_SUCCESS &&
              type == REG_DWORD && back == value;
    return RegCloseKey(key) == ERROR_SUCCESS && ok;
}

bool ClassIs(const WCHAR* extension, const std::u16string& progId) {
    HKEY key;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, extension, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return false;
    WCHAR text[64] = {};
    DWORD size = sizeof text;
    LSTATUS status = RegQueryValueExW(key, nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size);
    RegCloseKey(key);
    return status == ERROR_SUCCESS && text == progId;
}

DWORD RunRegistryTraffic(LPVOID parameter) {
    auto* traffic = static_cast<RegistryTraffic*>(parameter);
    while (!traffic->stop || traffic->rounds < 20) {
        DWORD round = DWORD(traffic->rounds++);
        if (!WriteAndReadBack(HKEY_CURRENT_USER, u"Software\\Orbilo Test\\Threads", round)) ++traffic->faults;
        if (!WriteAndReadBack(HKEY_CLASSES_ROOT, u"ThreadTraffic", round * 3)) ++traffic->faults;
        if (!ClassIs(u".abc", u"abcfile") || !ClassIs(u".txt", u"txtfile")) ++traffic->faults;
    }
    return 0;
}

// Draws a filled box, a line of text and a system icon into a memory bitmap
// and keeps its pixels.
struct Drawing {
    std::atomic<bool>* stop = nullptr;
    int icon = 0;
    int rootIcon = 0;
    std::string pixels;
    int rounds = 0;
    int changes = 0;
};

std::string DrawOnce(int icon) {
    const int width = 64, height = 24;
    BITMAPINFO bitmapInfo{};
    bitmapInfo.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bitmapInfo.bmiHeader.biWidth = width;
    bitmapInfo.bmiHeader.biHeight = -height;
    bitmapInfo.bmiHeader.biPlanes = 1;
    bitmapInfo.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(nullptr, &bitmapInfo, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dib || !dc || !bits) return "no drawing";
    HGDIOBJ oldBitmap = SelectObject(dc, dib);
    RECT all{0, 0, width, height};
    FillRect(dc, &all, GetSysColorBrush(COLOR_MENU));
    LOGFONTW logFont{};
    logFont.lfHeight = -11;
    logFont.lfWeight = FW_BOLD;
    HFONT font = CreateFontIndirectW(&logFont);
    HGDIOBJ oldFont = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    RECT text{18, 0, width, height};
    DrawTextW(dc, u"Notes", -1, &text, DT_SINGLELINE | DT_VCENTER);
    ImageList_Draw(SystemImageList(), icon, dc, 1, 4, ILD_TRANSPARENT);
    std::string pixels(static_cast<const char*>(bits), size_t(width) * height * 4);
    SelectObject(dc, oldFont);
    DeleteObject(font);
    SelectObject(dc, oldBitmap);
    DeleteDC(dc);
    DeleteObject(dib);
    return pixels;
}

// The icon the start button's menu shows for the device itself.
int RootIcon() {
    SHFILEINFO info{};
    info.iIcon = -1;
    SHGetFileInfo(u"\\", 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON);
    return info.iIcon;
}

int IconOf(const char16_t* path) {
    SHFILEINFO info{};
    info.iIcon = -1;
    SHGetFileInfo(path, 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON);
    return info.iIcon;
}

// The first drawing is the one every later drawing must equal; it is made
// on this thread too, so that nothing is loaded before the threads start.
DWORD RunDrawing(LPVOID parameter) {
    auto* drawing = static_cast<Drawing*>(parameter);
    drawing->icon = IconOf(u"\\Docs\\plan.abc");
    drawing->pixels = DrawOnce(drawing->icon);
    drawing->rootIcon = RootIcon();
    while (!*drawing->stop || drawing->rounds < 5) {
        if (DrawOnce(drawing->icon) != drawing->pixels || RootIcon() != drawing->rootIcon) ++drawing->changes;
        ++drawing->rounds;
    }
    return 0;
}

DWORD PrepareLikeStartUp(LPVOID) {
    ReleaseLibraryPages();
    PrepareWordSort();
    PrepareSystemImageList();
    PrepareFonts();
    return 0;
}

class ConcurrentCalls : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        Register(u".abc", u"abcfile", u"ABC Document");
        Register(u".txt", u"txtfile", u"Text Document");
        Register(u".htm", u"htmlfile", u"Web Page");
        WriteHostFile("Windows/pword.exe", "#!/bin/sh\n");
        chmod(HostPath("Windows/pword.exe").c_str(), 0755);
        WriteHostFile("Windows/tool", "#!/bin/sh\n");
        chmod(HostPath("Windows/tool").c_str(), 0755);
        WriteHostFile("Docs/plan.abc", "plan");
        WriteHostFile("Docs/notes.txt", "notes");
        WriteHostFile("Docs/page.htm", "<p>");
        WriteHostFile("Docs/data.zzz", "");
        for (int folder = 0; folder < 6; ++folder) {
            std::string f = "Menu/Folder " + std::to_string(folder) + "/";
            WriteHostFile(f + "Word.lnk", "20#\\Windows\\pword.exe");
            WriteHostFile(f + "Word args.lnk", "26#\"\\Windows\\pword.exe\" -n");
            WriteHostFile(f + "Bare.lnk", "9#pword.exe");
            WriteHostFile(f + "Host.lnk", "2#sh");
            WriteHostFile(f + "Tool.lnk", "13#\\Windows\\tool");
            WriteHostFile(f + "Plan.lnk", "17#\\Docs\\plan.abc");
            WriteHostFile(f + "notes.lnk", "16#\\Docs\\notes.txt");
            WriteHostFile(f + "Page.lnk", "14#\\Docs\\page.htm");
            WriteHostFile(f + "Data.lnk", "14#\\Docs\\data.zzz");
            WriteHostFile(f + "Docs.lnk", "5#\\Docs");
            WriteHostFile(f + "Gone.lnk", "12#\\Docs\\gone.abc");
            WriteHostFile(f + "Nowhere.lnk", "15#\\Nowhere\\x.txt");
            WriteHostFile(f + "Item 10.lnk", "20#\\Windows\\pword.exe");
            WriteHostFile(f + "item 2.lnk", "20#\\Windows\\pword.exe");
            WriteHostFile(f + "co-op.abc", "");
            WriteHostFile(f + "coop.txt", "");
            WriteHostFile(f + "readme", "");
            WriteHostFile(f + ".hidden.lnk", "20#\\Windows\\pword.exe");
            WriteHostFile(f + "Sub/Inner.lnk", "17#\\Docs\\plan.abc");
            WriteHostFile(f + "Sub/Deeper/Last.lnk", "5#\\Docs");
            MakeHostDir(f + "Sub/Empty");
            MakeHostDir(f + ".Hidden folder");
        }
    }

    void Register(const char16_t* extension, const char16_t* progId, const char16_t* typeName) {
        for (auto [key, value] : {std::pair{extension, progId}, std::pair{progId, typeName}}) {
            HKEY handle;
            ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &handle, nullptr), 0);
            RegSetValueExW(handle, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                           DWORD((std::char_traits<char16_t>::length(value) + 1) * 2));
            RegCloseKey(handle);
        }
    }

    // Runs the walkers beside the registry traffic and the drawing; each
    // walker's answers are checked against `expected`, or against its own
    // first walk when null.
    // `meanwhile` runs on this thread again and again until the walkers end.
    void RunTogether(const std::string* expected, Walker (&walkers)[kWalkers], HANDLE extra = nullptr,
                     const std::function<void()>& meanwhile = nullptr) {
        RegistryTraffic traffic;
        Drawing drawing;
        drawing.stop = &traffic.stop;
        HANDLE registry = CreateThread(nullptr, 0, RunRegistryTraffic, &traffic, 0, nullptr);
        HANDLE drawer = CreateThread(nullptr, 0, RunDrawing, &drawing, 0, nullptr);
        ASSERT_NE(registry, nullptr);
        ASSERT_NE(drawer, nullptr);
        HANDLE threads[kWalkers];
        for (int i = 0; i < kWalkers; ++i) {
            walkers[i].expected = expected;
            walkers[i].rounds = 3;
            threads[i] = CreateThread(nullptr, 0, WalkRounds, &walkers[i], 0, nullptr);
            ASSERT_NE(threads[i], nullptr);
        }
        for (HANDLE thread : threads) {
            while (meanwhile && WaitForSingleObject(thread, 0) == (DWORD)WAIT_TIMEOUT) meanwhile();
            EXPECT_EQ(WaitForSingleObject(thread, INFINITE), (DWORD)WAIT_OBJECT_0);
            CloseHandle(thread);
        }
        if (extra) {
            EXPECT_EQ(WaitForSingleObject(extra, INFINITE), (DWORD)WAIT_OBJECT_0);
            CloseHandle(extra);
        }
        traffic.stop = true;
        for (HANDLE thread : {registry, drawer}) {
            EXPECT_EQ(WaitForSingleObject(thread, INFINITE), (DWORD)WAIT_OBJECT_0);
            CloseHandle(thread);
        }
        EXPECT_GT(traffic.rounds, 0);
        EXPECT_EQ(traffic.faults, 0);
        EXPECT_EQ(drawing.changes, 0) << "a drawing came out otherwise beside the scan";
        EXPECT_NE(drawing.pixels, "no drawing");
        EXPECT_GE(drawing.rootIcon, 0);
    }
};

TEST_F(ConcurrentCalls, EveryThreadGetsTheAnswersOfOneThreadAlone) {
    const std::string alone = WalkMenu();
    // The walk saw what the tree holds: the check below compares real answers.
    for (const char* seen : {"display=Word ", "display=notes ", "display=Plan ", "display=co-op ", "display=coop ", "display=readme ",
                             "target=\\Docs\\gone.abc targetAttr=4294967295 error=2 ", "name=.hidden.lnk attr=2 ",
                             "folder=\\Menu\\Folder 5\\Sub\\Deeper ", "display=Sub "})
        EXPECT_NE(alone.find(seen), std::string::npos) << seen;
    EXPECT_EQ(alone.find("no memory"), std::string::npos);
    EXPECT_EQ(alone.find("icon=-1 "), std::string::npos);
    // The same device, its caches dropped: the threads look everything up afresh.
    SwitchDevice(DeviceDir());
    Walker walkers[kWalkers];
    RunTogether(&alone, walkers);
    for (const Walker& walker : walkers) EXPECT_EQ(walker.mismatches, 0);
}

// A fresh process: the threads load the word sort, the icons and the types
// for the first time, beside the start-up's own preparations.
TEST_F(ConcurrentCalls, ThreadsThatStartColdAgree) {
    HANDLE startUp = CreateThread(nullptr, 0, PrepareLikeStartUp, nullptr, 0, nullptr);
    ASSERT_NE(startUp, nullptr);
    Walker walkers[kWalkers];
    RunTogether(nullptr, walkers, startUp);
    const std::string alone = WalkMenu();
    for (const Walker& walker : walkers) {
        EXPECT_EQ(walker.mismatches, 0);
        EXPECT_EQ(walker.first, alone);
    }
}

// A program's start on the main thread: its window class and window, found
// by class as another process would, painted, its strings loaded and its
// settings read and written, again and again while the threads scan.
constexpr WCHAR kStartClass[] = u"ScanBesideStart";

LRESULT CALLBACK PaintingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_PAINT) return DefWindowProcW(hwnd, message, wParam, lParam);
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd, &paint);
    RECT all{0, 0, 120, 40};
    FillRect(dc, &all, GetSysColorBrush(COLOR_MENU));
    DrawTextW(dc, u"Programs", -1, &all, DT_SINGLELINE | DT_VCENTER);
    ImageList_Draw(SystemImageList(), 0, dc, 2, 2, ILD_TRANSPARENT);
    EndPaint(hwnd, &paint);
    return 0;
}

class ScanBesideStart : public ConcurrentCalls {
protected:
    void SetUp() override {
        ConcurrentCalls::SetUp();
        ASSERT_TRUE(xvfb_.Start());
        WNDCLASSW wc = {};
        wc.lpfnWndProc = PaintingProc;
        wc.lpszClassName = kStartClass;
        ASSERT_NE(RegisterClassW(&wc), 0);
    }
    PrivateXvfb xvfb_;
};

TEST_F(ScanBesideStart, TheScanGetsItsAnswersWhileTheProgramStarts) {
    const std::string alone = WalkMenu();
    SwitchDevice(DeviceDir());
    int windows = 0, faults = 0;
    auto startOnce = [&] {
        HWND window = CreateWindowExW(0, kStartClass, u"Start", WS_POPUP | WS_VISIBLE, 0, 0, 120, 40, nullptr,
                                      nullptr, nullptr, nullptr);
        if (!window || FindWindowW(kStartClass, nullptr) != window) ++faults;
        WCHAR text[64];
        LoadStringW(GetModuleHandleW(nullptr), 1, text, 64);
        if (!WriteAndReadBack(HKEY_CURRENT_USER, u"Software\\Orbilo Test\\Start", DWORD(windows))) ++faults;
        UpdateWindow(window);
        DispatchQueued();
        HDC dc = GetDC(window);
        RECT corner{0, 0, 8, 8};
        FillRect(dc, &corner, GetSysColorBrush(COLOR_HIGHLIGHT));
        ReleaseDC(window, dc);
        DestroyWindow(window);
        DispatchQueued();
        ++windows;
    };
    HANDLE startUp = CreateThread(nullptr, 0, PrepareLikeStartUp, nullptr, 0, nullptr);
    ASSERT_NE(startUp, nullptr);
    Walker walkers[kWalkers];
    RunTogether(&alone, walkers, startUp, startOnce);
    EXPECT_GT(windows, 0);
    EXPECT_EQ(faults, 0);
    for (const Walker& walker : walkers) EXPECT_EQ(walker.mismatches, 0);
}

}  // namespace

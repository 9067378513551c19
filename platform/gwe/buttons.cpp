// Hardware-button presses and assignments.
#include "gwe/buttons.h"

#include "device.h"
#include "gwe/window.h"

namespace {

const WCHAR kButtonsKey[] = u"Software\\Device\\Buttons";

bool ReadAssignment(int n, std::u16string* program) {
    HKEY key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kButtonsKey, 0, 0, &key) != ERROR_SUCCESS) return false;
    WCHAR name[2] = {WCHAR(u'0' + n), 0};
    WCHAR path[MAX_PATH] = {};
    DWORD type = 0, size = sizeof path - sizeof(WCHAR);
    LSTATUS status = RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<LPBYTE>(path), &size);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS || type != REG_SZ) return false;
    *program = path;
    return !program->empty();
}

}  // namespace

ButtonOutcome PressHardwareButton(int n) {
    if (n < 1 || n > 4) return kButtonFailed;
    const UINT vk = VK_APP1 + UINT(n) - 1;
    HWND hwnd;
    int id;
    // A hardware button comes with the Windows key, as the device sends it.
    if (FindHotKey(MOD_WIN, vk, &hwnd, &id) || FindHotKey(0, vk, &hwnd, &id)) {
        return PostMessageW(hwnd, WM_HOTKEY, WPARAM(id), MAKELPARAM(MOD_WIN, vk)) ? kButtonToWindow : kButtonFailed;
    }
    std::u16string program;
    if (!ReadAssignment(n, &program)) return kButtonUnassigned;
    PROCESS_INFORMATION info = {};
    if (!CreateProcessW(program.c_str(), nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &info))
        return kButtonFailed;
    CloseHandle(info.hProcess);
    if (info.hThread) CloseHandle(info.hThread);
    return kButtonStartedProgram;
}

bool AssignHardwareButton(int n, const std::u16string& program) {
    if (n < 1 || n > 4) return false;
    HKEY key;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kButtonsKey, 0, nullptr, 0, 0, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return false;
    WCHAR name[2] = {WCHAR(u'0' + n), 0};
    LSTATUS status;
    if (program.empty()) {
        status = RegDeleteValueW(key, name);
        if (status == ERROR_FILE_NOT_FOUND) status = ERROR_SUCCESS;
    } else {
        status = RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(program.c_str()),
                                DWORD((program.size() + 1) * sizeof(WCHAR)));
    }
    RegCloseKey(key);
    if (status != ERROR_SUCCESS) return false;
    if (GweReady()) PostMessageW(HWND_BROADCAST, WM_SETTINGCHANGE, SPI_APPBUTTONCHANGE, 0);
    return true;
}

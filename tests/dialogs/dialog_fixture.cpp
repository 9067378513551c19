#include "dialog_fixture.h"

#include "gwe/window.h"
#include "kernel/modules.h"
#include "message_queue.h"

extern "C" {
extern const unsigned char orbilo_program_resources[];
extern const unsigned char orbilo_program_resources_end[];
}

std::function<INT_PTR(HWND, UINT, WPARAM, LPARAM)> DialogTest::answer;

namespace {
std::function<void()>& PendingAction() {
    static std::function<void()> action;
    return action;
}

void CALLBACK RunPending(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    std::function<void()> action = std::move(PendingAction());
    PendingAction() = nullptr;
    if (action) action();
}
}  // namespace

void DialogTest::SetUp() {
    DeviceTest::SetUp();
    ASSERT_TRUE(xvfb_.Start());
    UseSettingsResources();
    Calls().clear();
    answer = nullptr;
}

void DialogTest::TearDown() {
    answer = nullptr;
    PendingAction() = nullptr;
    DeviceTest::TearDown();
}

std::vector<DialogCall>& DialogTest::Calls() {
    static std::vector<DialogCall> calls;
    return calls;
}

int DialogTest::CountOf(UINT message) {
    int n = 0;
    for (const DialogCall& c : Calls()) n += c.message == message;
    return n;
}

INT_PTR CALLBACK DialogTest::RecordingDlgProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Calls().push_back({hwnd, message, wParam, lParam});
    return answer ? answer(hwnd, message, wParam, lParam) : FALSE;
}

void DialogTest::Soon(std::function<void()> action, UINT delayMs) {
    PendingAction() = std::move(action);
    SetTimer(nullptr, 0, delayMs, RunPending);
}

void DialogTest::Drain() {
    DispatchQueued();
}

size_t DialogTest::WindowCount() { return LocalWindows().size(); }

void UseSettingsResources() {
    SetProgramResources(orbilo_program_resources, size_t(orbilo_program_resources_end - orbilo_program_resources));
}

std::vector<uint8_t> ProgramTemplate(int id) {
    HRSRC resource = FindResourceW(nullptr, MAKEINTRESOURCEW(id), RT_DIALOG);
    if (!resource) return {};
    const auto* data = static_cast<const uint8_t*>(LockResource(LoadResource(nullptr, resource)));
    return std::vector<uint8_t>(data, data + SizeofResource(nullptr, resource));
}

std::vector<uint8_t> PageTemplate(int id) {
    std::vector<uint8_t> bytes = ProgramTemplate(id);
    if (bytes.size() < 4) return bytes;
    DWORD style = DWORD(bytes[0]) | DWORD(bytes[1]) << 8 | DWORD(bytes[2]) << 16 | DWORD(bytes[3]) << 24;
    style &= ~DWORD(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER);
    style |= WS_CHILD | DS_CONTROL | WS_VISIBLE;
    for (int i = 0; i < 4; ++i) bytes[size_t(i)] = uint8_t(style >> (8 * i));
    return bytes;
}

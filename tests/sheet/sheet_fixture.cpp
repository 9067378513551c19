#include "sheet_fixture.h"

#include <string.h>

#include <deque>

#include "kernel/modules.h"
#include "template_builder.h"

extern "C" {
extern const unsigned char orbilo_program_resources[];
extern const unsigned char orbilo_program_resources_end[];
}

std::vector<std::string> SheetTest::events;
std::function<int(HWND, UINT, LPARAM)> SheetTest::onCallback;

namespace {

std::deque<std::function<void()>> pendingSteps;
UINT_PTR stepTimer = 0;
int idleTicks = 0;
const int kGiveUpTicks = 250;  // a sheet still open this long after the last step is closed by force

void CALLBACK RunNextStep(HWND, UINT, UINT_PTR, DWORD) {
    if (!pendingSteps.empty()) {
        auto step = std::move(pendingSteps.front());
        pendingSteps.pop_front();
        step();
        return;
    }
    if (++idleTicks == kGiveUpTicks) {
        SheetTest::events.push_back("GAVE-UP");
        if (HWND sheet = SheetTest::Sheet()) DestroyWindow(sheet);
    }
}

const char* CodeName(UINT code) {
    switch (code) {
    case PSN_SETACTIVE: return "SETACTIVE";
    case PSN_KILLACTIVE: return "KILLACTIVE";
    case PSN_APPLY: return "APPLY";
    case PSN_RESET: return "RESET";
    case PSN_HELP: return "HELP";
    case PSN_QUERYCANCEL: return "QUERYCANCEL";
    }
    return "OTHER";
}

LRESULT AnswerOf(const PageScript& script, UINT code) {
    switch (code) {
    case PSN_SETACTIVE: return script.setActive;
    case PSN_KILLACTIVE: return script.killActive;
    case PSN_APPLY: return script.apply;
    case PSN_QUERYCANCEL: return script.queryCancel;
    }
    return 0;
}

}  // namespace

void SheetTest::SetUp() {
    DeviceTest::SetUp();
    ASSERT_TRUE(xvfb_.Start());
    ASSERT_TRUE(SetProgramResources(orbilo_program_resources,
                                    size_t(orbilo_program_resources_end - orbilo_program_resources)));
    events.clear();
    onCallback = nullptr;
    pendingSteps.clear();
    WNDCLASSW wc = {};
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = u"SheetParent";
    ASSERT_NE(RegisterClassW(&wc), 0);
    parent_ = CreateWindowExW(0, u"SheetParent", u"parent", WS_POPUP | WS_VISIBLE, 0, 26, 240, 294, nullptr, nullptr,
                              nullptr, nullptr);
    ASSERT_NE(parent_, nullptr);
}

void SheetTest::TearDown() {
    if (stepTimer) KillTimer(nullptr, stepTimer);
    stepTimer = 0;
    pendingSteps.clear();
    onCallback = nullptr;
    DeviceTest::TearDown();
}

HPROPSHEETPAGE SheetTest::MakePage(UINT templateId, PageScript* script, DWORD flags, const DLGTEMPLATE* dlgTemplate,
                                   LPFNPSPCALLBACKW callback) {
    PROPSHEETPAGEW page = {};
    page.dwSize = PROPSHEETPAGE_DEVICE_SIZE;
    page.dwFlags = flags | (dlgTemplate ? PSP_DLGINDIRECT : 0);
    page.hInstance = GetModuleHandleW(nullptr);
    if (dlgTemplate) page.pResource = dlgTemplate;
    else page.pszTemplate = MAKEINTRESOURCEW(templateId);
    page.pfnDlgProc = PageProc;
    page.lParam = reinterpret_cast<LPARAM>(script);
    page.pfnCallback = callback;
    return CreatePropertySheetPageW(&page);
}

INT_PTR SheetTest::RunSheet(std::vector<HPROPSHEETPAGE> pages, std::vector<std::function<void()>> steps,
                            DWORD flags, UINT startPage, LPCWSTR caption) {
    PROPSHEETHEADERW header = {};
    header.dwSize = PROPSHEETHEADER_DEVICE_SIZE;
    header.dwFlags = flags;
    header.hwndParent = parent_;
    header.hInstance = GetModuleHandleW(nullptr);
    header.pszCaption = caption ? caption : MAKEINTRESOURCEW(122);
    header.nPages = UINT(pages.size());
    header.nStartPage = startPage;
    header.phpage = pages.data();
    header.pfnCallback = SheetCallback;
    pendingSteps.assign(steps.begin(), steps.end());
    idleTicks = 0;
    stepTimer = SetTimer(nullptr, 0, 15, RunNextStep);
    INT_PTR result = PropertySheetW(&header);
    KillTimer(nullptr, stepTimer);
    stepTimer = 0;
    EXPECT_TRUE(pendingSteps.empty()) << "the sheet closed before all steps ran";
    pendingSteps.clear();
    return result;
}

HWND SheetTest::Sheet() { return FindWindowW(u"Dialog", u"Orbilo settings"); }

std::string SheetTest::CurrentPage() {
    HWND page = reinterpret_cast<HWND>(SendMessageW(Sheet(), PSM_GETCURRENTPAGEHWND, 0, 0));
    auto* script = page ? reinterpret_cast<PageScript*>(GetWindowLongW(page, DWL_USER)) : nullptr;
    return script ? script->name : "";
}

void SheetTest::Tap(POINT point) {
    HWND sheet = Sheet();
    PostMessageW(sheet, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.x, point.y));
    PostMessageW(sheet, WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
}

// The title row's buttons, from its right end: close (22 pixels wide), then
// ok (26), 4 pixels from the edge and 3 apart.
POINT SheetTest::CloseButton() {
    RECT client;
    GetClientRect(Sheet(), &client);
    return {client.right - 4 - 11, 12};
}

POINT SheetTest::OkButton() {
    RECT client;
    GetClientRect(Sheet(), &client);
    return {client.right - 4 - 22 - 3 - 13, 12};
}

bool SheetTest::GiveUpLooking(int* tries) {
    if (++*tries < kGiveUpTicks) return false;
    events.push_back("GAVE-UP");
    if (HWND sheet = FindWindowW(u"Dialog", nullptr)) DestroyWindow(sheet);
    return true;
}

std::string SheetTest::Events() {
    std::string joined;
    for (const std::string& e : events) joined += (joined.empty() ? "" : " ") + e;
    return joined;
}

INT_PTR CALLBACK SheetTest::PageProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        auto* record = reinterpret_cast<PROPSHEETPAGEW*>(lParam);
        auto* script = reinterpret_cast<PageScript*>(record->lParam);
        SetWindowLongW(hwnd, DWL_USER, reinterpret_cast<LONG_PTR>(script));
        events.push_back(std::string(script->name) + ":INIT");
        if (script->onInit) {
            script->onInit(hwnd);
            // The record must outlive the page's own use of it.
            EXPECT_EQ(reinterpret_cast<PageScript*>(record->lParam), script);
        }
        return TRUE;
    }
    case WM_COMMAND:
        // Taps on the test templates' controls (ids from 10).
        if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) >= 10 && LOWORD(wParam) < 20) {
            auto* script = reinterpret_cast<PageScript*>(GetWindowLongW(hwnd, DWL_USER));
            if (script) events.push_back(std::string(script->name) + ":CLICK" + std::to_string(LOWORD(wParam)));
        }
        return FALSE;
    case WM_NOTIFY: {
        auto* script = reinterpret_cast<PageScript*>(GetWindowLongW(hwnd, DWL_USER));
        auto* notify = reinterpret_cast<PSHNOTIFY*>(lParam);
        if (!script) return FALSE;
        events.push_back(std::string(script->name) + ":" + CodeName(notify->hdr.code));
        EXPECT_EQ(notify->hdr.hwndFrom, GetParent(hwnd));
        EXPECT_EQ(notify->hdr.idFrom, 0u);
        if (notify->hdr.code == PSN_APPLY && script->boxOnApply) MessageBoxW(hwnd, u"Applying", u"Box", MB_OK);
        if (script->onNotify) script->onNotify(hwnd, notify->hdr.code);
        SetWindowLongW(hwnd, DWL_MSGRESULT, AnswerOf(*script, notify->hdr.code));
        return TRUE;
    }
    }
    return FALSE;
}

int CALLBACK SheetTest::SheetCallback(HWND hwnd, UINT message, LPARAM lParam) {
    switch (message) {
    case PSCB_PRECREATE: events.push_back("cb:PRECREATE"); break;
    case PSCB_INITIALIZED:
        events.push_back(std::string("cb:INITIALIZED") + (IsWindowVisible(hwnd) ? "-shown" : "-hidden"));
        break;
    case PSCB_GETVERSION: events.push_back("cb:GETVERSION"); break;
    }
    return onCallback ? onCallback(hwnd, message, lParam) : (message == PSCB_GETVERSION ? COMCTL32_VERSION : 0);
}

std::vector<uint32_t> MemoryTemplate(const std::u16string& caption, int checkBoxes, short cx, short cy,
                                     bool pushButton) {
    // A page as the settings program's: popup, caption, centred, font.
    TemplateBuilder builder(0x80C808C0, cx, cy, caption);
    const int items = checkBoxes + (pushButton ? 1 : 0);
    for (int i = 0; i < items; ++i) {
        const bool isButton = i == checkBoxes;
        builder.NamedItem(u"BUTTON", isButton ? u"Push" : u"Check " + std::u16string(1, char16_t(u'A' + i)),
                          WORD(isButton ? 19 : 10 + i),
                          WS_CHILD | WS_VISIBLE | WS_TABSTOP | (isButton ? BS_PUSHBUTTON : BS_AUTOCHECKBOX), 5,
                          short(5 + 12 * i), 100, 10);
    }
    const std::vector<uint8_t>& bytes = builder.Bytes();
    std::vector<uint32_t> dwords((bytes.size() + 3) / 4, 0);  // as aligned as a resource
    memcpy(dwords.data(), bytes.data(), bytes.size());
    return dwords;
}

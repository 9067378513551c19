// Dialogs as a program sees them made and run: where the focus is once
// WM_INITDIALOG has answered, an owner that is not a window, and the owner's
// WM_ENTERIDLE while a modal dialog waits.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "screen_fixture.h"
#include "template_builder.h"

namespace {

enum { kEdit = 10, kCheck = 11, kPush = 12, kDrawn = 13 };

std::function<INT_PTR(HWND, UINT, WPARAM, LPARAM)> g_script;
int g_initCount = 0;

INT_PTR CALLBACK ScriptedProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) ++g_initCount;
    return g_script ? g_script(dialog, message, wParam, lParam) : FALSE;
}

std::function<void()> g_soon;

void CALLBACK RunSoon(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    std::function<void()> action = std::move(g_soon);
    g_soon = nullptr;
    if (action) action();
}

// Runs `action` from the next message loop, after `ms`.
void Soon(std::function<void()> action, UINT ms = 30) {
    g_soon = std::move(action);
    SetTimer(nullptr, 0, ms, RunSoon);
}

struct Idle {
    WPARAM wParam;
    LPARAM lParam;
};
std::vector<Idle> g_idles;
bool g_endOnIdle = false;

LRESULT CALLBACK OwnerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_ENTERIDLE) {
        g_idles.push_back({wParam, lParam});
        if (g_endOnIdle) EndDialog(reinterpret_cast<HWND>(lParam), 7);
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

class ModalConformance : public ScreenConformance {
protected:
    void SetUp() override {
        ScreenConformance::SetUp();
        g_script = nullptr;
        g_initCount = 0;
        g_idles.clear();
        g_endOnIdle = false;
        WNDCLASSW wc = {};
        wc.lpfnWndProc = OwnerProc;
        wc.lpszClassName = u"ConformanceOwner";
        if (!RegisterClassW(&wc)) {
            ASSERT_EQ(GetLastError(), DWORD(ERROR_CLASS_ALREADY_EXISTS));
        }
        owner_ = CreateWindowExW(0, u"ConformanceOwner", u"owner", WS_POPUP | WS_VISIBLE, 0, 26, 240, 294, nullptr,
                                 nullptr, nullptr, nullptr);
        ASSERT_NE(owner_, nullptr);
        Drain();
    }
    void TearDown() override {
        if (IsWindow(owner_)) DestroyWindow(owner_);
        g_script = nullptr;
        g_soon = nullptr;
        ScreenConformance::TearDown();
    }

    static std::vector<uint8_t> Template(DWORD extraStyle = 0) {
        const DWORD child = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
        TemplateBuilder t(WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT | extraStyle, 120, 80, u"Modal");
        t.Item(0x0081, u"", kEdit, child | WS_BORDER, 5, 5, 60, 12)
            .Item(0x0080, u"Check", kCheck, child | BS_AUTOCHECKBOX, 5, 22, 60, 10)
            .Item(0x0080, u"OK", kPush, child | BS_DEFPUSHBUTTON, 5, 40, 40, 14)
            .Item(0x0080, u"", kDrawn, child | BS_OWNERDRAW, 50, 40, 40, 14);
        return t.Bytes();
    }

    HWND owner_ = nullptr;
};

}  // namespace

// TRUE from WM_INITDIALOG: the dialog manager focuses the control it offered
// (the first tab stop). FALSE: the program has placed the focus, or left it
// where it was, and the dialog manager sets none; a control the program
// focused keeps the focus through the showing of the dialog, modeless or
// modal, made visible by its template or by the program.
TEST_F(ModalConformance, InitDialogsAnswerDecidesWhoPlacesTheFocus) {
    struct Case {
        INT_PTR answer;
        int focusedByProgram;  // 0: none
        int focused;           // 0: where it was before the dialog
    } cases[] = {
        {TRUE, 0, kEdit},
        {TRUE, kCheck, kEdit},
        {FALSE, kCheck, kCheck},
        {FALSE, kPush, kPush},
        {FALSE, 0, 0},
    };
    for (const Case& c : cases)
        for (DWORD style : {DWORD(0), DWORD(WS_VISIBLE)}) {
            SCOPED_TRACE(testing::Message() << "answer " << c.answer << ", the program focuses "
                                            << c.focusedByProgram << ", style " << style);
            const std::vector<uint8_t> bytes = Template(style);
            HWND offered = nullptr;
            g_script = [&](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> INT_PTR {
                if (message != WM_INITDIALOG) return FALSE;
                offered = reinterpret_cast<HWND>(wParam);
                if (c.focusedByProgram) SetFocus(GetDlgItem(dialog, c.focusedByProgram));
                return c.answer;
            };
            // Where no one places the focus, none is set: it stays nowhere.
            SetFocus(c.focused ? owner_ : nullptr);
            HWND before = GetFocus();
            if (!c.focused) {
                EXPECT_EQ(before, nullptr);
            }
            HWND modeless = CreateDialogIndirectParamW(nullptr, reinterpret_cast<LPCDLGTEMPLATEW>(bytes.data()),
                                                       owner_, ScriptedProc, 0);
            ASSERT_NE(modeless, nullptr);
            EXPECT_EQ(offered, GetDlgItem(modeless, kEdit));
            if (c.focused) {
                EXPECT_EQ(GetFocus(), GetDlgItem(modeless, c.focused)) << "made";
            } else if (!style) {
                EXPECT_EQ(GetFocus(), before) << "made";
            }
            if (!c.focused) {
                DestroyWindow(modeless);
                continue;  // once shown, activation may focus the first control
            }
            ShowWindow(modeless, SW_SHOW);
            Drain();
            EXPECT_EQ(GetFocus(), GetDlgItem(modeless, c.focused)) << "shown";
            DestroyWindow(modeless);
            Drain();

            int focusedInLoop = -1;
            Soon([&] {
                HWND dialog = FindWindowW(u"Dialog", u"Modal");
                focusedInLoop = GetDlgCtrlID(GetFocus());
                EndDialog(dialog, 3);
            });
            EXPECT_EQ(DialogBoxIndirectParamW(nullptr, reinterpret_cast<LPCDLGTEMPLATEW>(bytes.data()), owner_,
                                              ScriptedProc, 0),
                      3);
            EXPECT_EQ(focusedInLoop, c.focused) << "modal";
        }
}

// An owner that is given must be a window: nothing is made or shown, and the
// modal call answers 0, not -1.
TEST_F(ModalConformance, AnOwnerThatIsNoWindowIsRefused) {
    HWND gone = CreateWindowExW(0, u"ConformanceOwner", u"gone", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                                nullptr);
    ASSERT_NE(gone, nullptr);
    ASSERT_TRUE(DestroyWindow(gone));
    ASSERT_FALSE(IsWindow(gone));
    const std::vector<uint8_t> bytes = Template();
    const LPCDLGTEMPLATEW t = reinterpret_cast<LPCDLGTEMPLATEW>(bytes.data());
    struct Case {
        const char* name;
        std::function<INT_PTR()> call;
    } cases[] = {
        {"DialogBoxIndirectParamW", [&] { return DialogBoxIndirectParamW(nullptr, t, gone, ScriptedProc, 0); }},
        {"CreateDialogIndirectParamW",
         [&] { return INT_PTR(CreateDialogIndirectParamW(nullptr, t, gone, ScriptedProc, 0)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_initCount = 0;
        Soon([] {
            // Should a dialog run after all, it is ended rather than waited for.
            if (HWND shown = FindWindowW(u"Dialog", u"Modal")) EndDialog(shown, 99);
        });
        auto [result, error] = Seeded(c.call);
        EXPECT_EQ(result, 0);
        EXPECT_EQ(error, DWORD(ERROR_INVALID_WINDOW_HANDLE));
        EXPECT_EQ(g_initCount, 0);
        EXPECT_EQ(FindWindowW(u"Dialog", u"Modal"), nullptr);
        g_soon = nullptr;
    }
}

// Each time a modal dialog's queue runs dry its owner hears WM_ENTERIDLE
// with MSGF_DIALOGBOX and the dialog, and may end the dialog from there;
// DS_NOIDLEMSG keeps the dialog quiet.
TEST_F(ModalConformance, TheOwnerHearsWhenTheDialogWaits) {
    struct Case {
        DWORD style;
        bool heard;
        INT_PTR result;
    } cases[] = {
        {0, true, 7},              // ended by the owner, from its WM_ENTERIDLE
        {DS_NOIDLEMSG, false, 8},  // ended by the timer
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.style);
        g_idles.clear();
        g_endOnIdle = true;
        HWND made = nullptr;
        g_script = [&](HWND dialog, UINT message, WPARAM, LPARAM) -> INT_PTR {
            if (message == WM_INITDIALOG) made = dialog;
            return message == WM_INITDIALOG;
        };
        Soon([] {
            if (HWND shown = FindWindowW(u"Dialog", u"Modal")) EndDialog(shown, 8);
        }, 300);
        const std::vector<uint8_t> bytes = Template(c.style);
        EXPECT_EQ(DialogBoxIndirectParamW(nullptr, reinterpret_cast<LPCDLGTEMPLATEW>(bytes.data()), owner_,
                                          ScriptedProc, 0),
                  c.result);
        g_soon = nullptr;
        g_endOnIdle = false;
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(!g_idles.empty(), c.heard);
        for (const Idle& idle : g_idles) {
            EXPECT_EQ(idle.wParam, WPARAM(MSGF_DIALOGBOX));
            EXPECT_EQ(idle.lParam, LPARAM(made));
        }
    }
}

// The default push button moves by DM_SETDEFID between push buttons only: a
// button the program draws keeps its style.
TEST_F(ModalConformance, AnOwnerDrawnButtonNeverBecomesTheDefault) {
    const std::vector<uint8_t> bytes = Template();
    g_script = [](HWND, UINT message, WPARAM, LPARAM) -> INT_PTR { return message == WM_INITDIALOG; };
    HWND dialog = CreateDialogIndirectParamW(nullptr, reinterpret_cast<LPCDLGTEMPLATEW>(bytes.data()), owner_,
                                             ScriptedProc, 0);
    ASSERT_NE(dialog, nullptr);
    HWND drawn = GetDlgItem(dialog, kDrawn);
    SendMessageW(dialog, DM_SETDEFID, kDrawn, 0);
    EXPECT_EQ(GetWindowLongW(drawn, GWL_STYLE) & 0x0F, LONG_PTR(BS_OWNERDRAW));
    EXPECT_EQ(SendMessageW(drawn, WM_GETDLGCODE, 0, 0), LRESULT(DLGC_BUTTON));
    // The push button that was the default is one no longer.
    EXPECT_EQ(GetWindowLongW(GetDlgItem(dialog, kPush), GWL_STYLE) & 0x0F, LONG_PTR(BS_PUSHBUTTON));
    DestroyWindow(dialog);
}

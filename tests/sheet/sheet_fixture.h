// Property sheets on a private X server: pages whose dialog procedure records
// every notification and answers it as its script says, a parent window, and
// steps that run one after another from inside the sheet's modal loop.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "device.h"
#include "device_fixture.h"
#include "xvfb.h"

// What a page answers; its name goes into the event log ("General:APPLY").
struct PageScript {
    const char* name = "";
    LRESULT setActive = 0;
    LRESULT killActive = 0;
    LRESULT apply = PSNRET_NOERROR;
    LRESULT queryCancel = 0;
    bool boxOnApply = false;  // shows a message box "Box" while applying
    // Run by the page after WM_INITDIALOG is logged, and on each notification
    // before it is answered.
    std::function<void(HWND)> onInit = nullptr;
    std::function<void(HWND, UINT)> onNotify = nullptr;
};

class SheetTest : public DeviceTest {
public:
    void SetUp() override;
    void TearDown() override;

    // A page of one of the program's templates (by id) or of a template in
    // memory (PSP_DLGINDIRECT when dlgTemplate is given).
    static HPROPSHEETPAGE MakePage(UINT templateId, PageScript* script, DWORD flags = 0,
                                   const DLGTEMPLATE* dlgTemplate = nullptr, LPFNPSPCALLBACKW callback = nullptr);
    // Runs a sheet of the handles with the caption "Orbilo settings" (string
    // 122) unless another is given; the steps run from inside its loop, one
    // every few milliseconds.
    INT_PTR RunSheet(std::vector<HPROPSHEETPAGE> pages, std::vector<std::function<void()>> steps,
                     DWORD flags = PSH_USECALLBACK, UINT startPage = 0, LPCWSTR caption = nullptr);

    // The open sheet, found as other programs find it.
    static HWND Sheet();
    // The name of the current page's script, "" without one.
    static std::string CurrentPage();
    // A tap (down and up, posted) at a point of the sheet's client area.
    static void Tap(POINT point);
    static POINT OkButton();
    static POINT CloseButton();
    static std::string Events();  // the log, joined by blanks
    // For a test that looks for its sheet from a timer of its own: counts the
    // tries and, once there were too many, destroys any open sheet (so a modal
    // one ends and the fault fails fast) and answers true.
    static bool GiveUpLooking(int* tries);

    static std::vector<std::string> events;
    static std::function<int(HWND, UINT, LPARAM)> onCallback;  // the sheet callback's answer
    static INT_PTR CALLBACK PageProc(HWND, UINT, WPARAM, LPARAM);
    static int CALLBACK SheetCallback(HWND, UINT, LPARAM);

protected:
    PrivateXvfb xvfb_;
    HWND parent_ = nullptr;
};

// A dialog template built in memory: a caption, check boxes (ids 10, 11, ...)
// and, when asked, a push button after them (id 19).
std::vector<uint32_t> MemoryTemplate(const std::u16string& caption, int checkBoxes, short cx = 135, short cy = 145,
                                     bool pushButton = false);

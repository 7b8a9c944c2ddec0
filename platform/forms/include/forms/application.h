#pragma once
// The program's windowing session: the application object, the event loop, the screen, the keyboard
// and the sound of a refused input, and the message boxes shown as dialogs.
#include <functional>
#include <memory>
#include <string>

#include "vb/msgbox.h"
#include "vb/types.h"

namespace forms {

// Starts the windowing session (once per process; later calls keep the first). argc/argv may be
// omitted, as tests do.
void StartSession(int argc = 0, char** argv = nullptr, const std::string& applicationName = "TRELM");
bool SessionStarted();
// Runs the event loop until End; returns the exit code.
int RunEventLoop();
// Lets pending events run (window updates, timers that are due, deferred deletions).
void DoEvents();
// Runs the event loop for about `milliseconds` so that timers can fire.
void ProcessEventsFor(int milliseconds);

// Ends the program: every form is closed without questions and the event loop stops. Code after End
// in the calling routine must return at once; ProgramEnded then tells it so.
void End();
bool ProgramEnded();
// Tests replace what End does beyond setting ProgramEnded (the default leaves the event loop).
void SetEndHandler(std::function<void()> handler);
// Clears ProgramEnded (tests that start the program more than once).
void ResetProgramEnded();

// The short sound of a refused input. Tests count them through the hook.
void Beep();
void SetBeepHandler(std::function<void()> handler);

// The mouse pointer over every window of the program (pointer::Default or pointer::Hourglass),
// above what each form sets for itself.
vb::Integer ScreenMousePointer();
void SetScreenMousePointer(vb::Integer pointer);

// The screen: size in twips and twips per pixel.
double ScreenWidthTwips();
double ScreenHeightTwips();
double TwipsPerPixelX();
double TwipsPerPixelY();

// Moves the focus in the active window as the Tab key (next control) or Shift+Tab (previous) does.
void SendTab();
void SendShiftTab();
// The control layer's form of the key sequences "{tab}" and "+{tab}"; other sequences do nothing.
void SendKeys(const std::string& keys);

// Message boxes and input boxes as dialogs over the main window.
class QtMessagePresenter : public vb::MessagePresenter {
 public:
  int ShowMessage(const std::string& prompt, int buttons, const std::string& title) override;
  std::string AskText(const std::string& prompt, const std::string& title, const std::string& defaultText,
                      bool& cancelled) override;
};
// Installs the dialog presenter with vb::SetMessagePresenter.
void InstallQtMessagePresenter();

// Opens a document with the program the desktop associates with its type (the desktop handler
// xdg-open, started with the path as its one argument, never through a shell). Returns a code above
// 32 on success, else 2 file not found, 3 folder not found, 31 no handler or no program that views
// the document's type.
int OpenWithDesktop(const std::string& path);
// True when the desktop has a program for the MIME type ("application/pdf"): a default
// application of the desktop's MIME associations, or a view entry of a mailcap file.
bool DesktopHandlesType(const std::string& mime);
// Tests replace the opener (nullptr restores the desktop's).
void SetDocumentOpener(std::function<int(const std::string& path)> opener);

class Form;

// Run-time errors of event handlers. Every handler that the session starts (a click, a key, a focus
// change, a timer, a menu entry, a window's close box) runs under a guard: a run-time error
// (vb::Error, or any other exception, reported as error 51 with its text) that leaves the handler is
// handed to the reporter with its number, its description and the routine "<form>/<control>_<event>",
// and goes no further: the program goes on and the form keeps what the handler left in it. Without
// a reporter the error is shown as a critical message box. nullptr restores that default.
using EventErrorReporter =
    std::function<void(vb::Long number, const std::string& description, const std::string& routine)>;
void SetEventErrorReporter(EventErrorReporter reporter);

// The question asked before a form that holds the user's work (Form::HoldsUserWork) is closed by the
// user (Form::CloseByUser, the window's close box); True lets the form close. Without a question the
// form closes at once. nullptr removes it.
void SetCloseQuestion(std::function<bool(Form& form)> question);

// Called instead of a modal event loop whenever a form is shown modally (tests answer dialogs this
// way); after the hook returns a form still shown is hidden. nullptr restores the event loop.
void SetModalHook(std::function<void(Form&)> hook);

}  // namespace forms

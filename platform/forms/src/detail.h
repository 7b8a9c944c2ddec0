#pragma once
// Inside the control layer: the Qt windows behind forms and the session-wide hooks.
#include <QCloseEvent>
#include <QResizeEvent>
#include <QEventLoop>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScrollArea>
#include <QString>
#include <QWidget>

#include <functional>
#include <string>

#include "forms/form.h"

namespace forms {

inline QString Q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
inline std::string S(const QString& s) { return s.toUtf8().toStdString(); }
inline int Px(double twips) { return static_cast<int>(twips / kTwipsPerPixel + (twips >= 0 ? 0.5 : -0.5)); }

// Run-time colour values to Qt colours: &H00BBGGRR, or a system colour of the palette.
QColor ToQColor(vb::Long color);

namespace detail {

// Makes sure the application object and the hooks exist (controls may be made before StartSession).
void EnsureSession();
// The application's style: the platform's, with the changes that keep controls readable as the
// desktop shows them (scroll-bar thumbs).
void InstallDesktopStyle();

// Forwards the window's close box to the form (which may refuse).
class FormWindow : public QWidget {
 public:
  explicit FormWindow(Form& form) : form_(&form) {}
  void Detach() { form_ = nullptr; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  Form* form_;
};

class MainWindow : public QMainWindow {
 public:
  explicit MainWindow(Form& form) : form_(&form) {}
  void Detach() { form_ = nullptr; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  Form* form_;
};

// The view an MDI child's window lies in inside its frame: it gives the form at least its designed
// size (the form's Width and Height less the frame's border and title bar) and scrolls it when the
// frame is smaller; a larger frame enlarges the form (its Resize event follows).
class FormView : public QScrollArea {
 public:
  explicit FormView(Form& form);
  void Detach() { form_ = nullptr; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  Form* form_;
  QSize border_;  // the frame's border and title bar around the view, measured in the normal state
  bool measured_ = false;
};

// The form window inside an MDI frame (through its view), nullptr when there is none.
QWidget* BodyOf(const QMdiSubWindow& sub);
// Takes the form window out of its MDI frame (which the caller then deletes).
QWidget* TakeBody(QMdiSubWindow& sub);
// The form's windows no longer reach the form (it is unloaded or gone).
void DetachWindows(QWidget* body, QMdiSubWindow* sub);

// Registry of loaded forms.
void RegisterLoaded(Form& form);
void UnregisterLoaded(Form& form);

// The hook that answers modal forms (tests), empty in the program.
std::function<void(Form&)>& ModalHook();

// The key sequences of SendTab: delivered to the focus widget of the active window.
void DeliverTab(bool backwards);

// Runs a handler of an event: the routine is "<form>/<source>_<event>" (source is a control's name,
// or "Form" for the form's own events). Started by the session (a click, a key, a focus change, a
// timer, a window closed), a run-time error that leaves the handler is reported (SetEventErrorReporter)
// and goes no further; started by the program's own code inside another handler (setting a Text, a
// ListIndex, a focus), it passes to that code as any run-time error does.
void RunEvent(const Form* form, const std::string& source, const char* event, const std::function<void()>& handler);
inline void RunEvent(const Control& control, const char* event, const std::function<void()>& handler) {
  RunEvent(&control.Parent(), control.Name(), event, handler);
}

// The control a Validate has just kept the focus from: a press of the mouse on a button that moved
// the focus there was refused with it, so the button's click that follows does nothing. Cleared by
// the next focus change, key press and DoClick.
Control*& RefusedFocusTarget();

// Marks a nested event loop (a modal form, a message box, DoEvents): events that the loop runs are
// started by the session again, whatever handler waits below it.
class NestedEventLoop {
 public:
  NestedEventLoop();
  ~NestedEventLoop();
  NestedEventLoop(const NestedEventLoop&) = delete;
  NestedEventLoop& operator=(const NestedEventLoop&) = delete;

 private:
  int saved_;
};

}  // namespace detail

struct Form::Window {
  QPointer<QWidget> body;          // FormWindow or MainWindow
  QPointer<QMdiSubWindow> sub;     // the MDI frame of a child shown in the main window
  QEventLoop* modalLoop = nullptr;  // the loop of a modal Show
};

}  // namespace forms

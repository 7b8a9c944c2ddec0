#include "forms/application.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QScreen>
#include <QTimer>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <memory>

#include "detail.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "forms/mdiform.h"
#include "vb/error.h"
#include "vb/readfile.h"

namespace forms {

namespace {

bool& Ended() {
  static bool ended = false;
  return ended;
}
std::function<void()>& EndHandler() {
  static std::function<void()> handler;
  return handler;
}
std::function<void()>& BeepHandler() {
  static std::function<void()> handler;
  return handler;
}
EventErrorReporter& ErrorReporter() {
  static EventErrorReporter reporter;
  return reporter;
}
// How many event handlers are running above the innermost event loop.
int& HandlerDepth() {
  static int depth = 0;
  return depth;
}

void ReportEventError(vb::Long number, const std::string& description, const std::string& routine) {
  if (ErrorReporter()) {
    ErrorReporter()(number, description, routine);
    return;
  }
  vb::MsgBox("Error " + std::to_string(number) + "\r\n" + description + "\r\nROUTINE: " + routine, vb::mb::Critical);
}

// The desktop's key number of a Qt key (letters and digits are their upper-case character codes).
vb::Integer KeyCodeOf(const QKeyEvent& e) {
  const int k = e.key();
  if (k >= Qt::Key_A && k <= Qt::Key_Z) return static_cast<vb::Integer>(k);
  if (k >= Qt::Key_0 && k <= Qt::Key_9) return static_cast<vb::Integer>(k);
  if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return static_cast<vb::Integer>(key::F1 + (k - Qt::Key_F1));
  switch (k) {
    case Qt::Key_Backspace: return key::Back;
    case Qt::Key_Tab: case Qt::Key_Backtab: return key::Tab;
    case Qt::Key_Return: case Qt::Key_Enter: return key::Return;
    case Qt::Key_Shift: return key::Shift;
    case Qt::Key_Control: return key::Control;
    case Qt::Key_Alt: return key::Menu;
    case Qt::Key_Escape: return key::Escape;
    case Qt::Key_Space: return key::Space;
    case Qt::Key_PageUp: return key::PageUp;
    case Qt::Key_PageDown: return key::PageDown;
    case Qt::Key_End: return key::End;
    case Qt::Key_Home: return key::Home;
    case Qt::Key_Left: return key::Left;
    case Qt::Key_Up: return key::Up;
    case Qt::Key_Right: return key::Right;
    case Qt::Key_Down: return key::Down;
    case Qt::Key_Insert: return key::Insert;
    case Qt::Key_Delete: return key::Delete;
    default: return 0;
  }
}

vb::Integer ShiftOf(const QKeyEvent& e) {
  vb::Integer s = 0;
  if (e.modifiers() & Qt::ShiftModifier) s |= key::ShiftMask;
  if (e.modifiers() & Qt::ControlModifier) s |= key::CtrlMask;
  if (e.modifiers() & Qt::AltModifier) s |= key::AltMask;
  return s;
}

// The character code KeyPress gets: Enter 13, Backspace 8, Esc 27, else the Latin-1 character typed.
vb::Integer AsciiOf(const QKeyEvent& e) {
  switch (e.key()) {
    case Qt::Key_Return: case Qt::Key_Enter: return 13;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Escape: return 27;
    default: break;
  }
  const QString t = e.text();
  if (t.size() != 1) return 0;
  const char16_t c = t.at(0).unicode();
  if (c < 32 || c > 255) return 0;
  return static_cast<vb::Integer>(c);
}

CommandButton* FindButton(Form& form, bool wantDefault) {
  for (Control* c : form.Controls())
    if (auto* b = dynamic_cast<CommandButton*>(c))
      if ((wantDefault ? b->Default : b->Cancel) && b->Widget() && b->Widget()->isVisible() && b->Widget()->isEnabled())
        return b;
  return nullptr;
}

// The keyboard and focus events of the controls, watched for the whole session.
class Hooks : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const auto type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget != QApplication::focusWidget() || replaying_) return false;
    Control* control = Control::FromWidget(widget);
    if (!control) return false;
    auto* e = static_cast<QKeyEvent*>(event);
    Form& form = control->Parent();
    QPointer<QWidget> guard = widget;

    vb::Integer code = KeyCodeOf(*e);
    const vb::Integer shift = ShiftOf(*e);
    if (type == QEvent::KeyRelease) {
      if (e->isAutoRepeat() || code == 0) return false;
      detail::RunEvent(*control, "KeyUp", [&] { form.KeyFromControl(*control, 2, code, shift); });
      return false;
    }
    detail::RefusedFocusTarget() = nullptr;
    if (code != 0) {
      detail::RunEvent(*control, "KeyDown", [&] { form.KeyFromControl(*control, 0, code, shift); });
      if (!guard) return true;
      if (code == 0) return true;
    }
    vb::Integer ascii = AsciiOf(*e);
    if (ascii == 0) return false;
    const vb::Integer typed = ascii;
    detail::RunEvent(*control, "KeyPress", [&] { form.KeyFromControl(*control, 1, ascii, shift); });
    if (!guard) return true;
    if (ascii == 0) return true;
    if (ascii == 13) {
      // Enter presses the button that has the focus, else the form's default button.
      CommandButton* b = dynamic_cast<CommandButton*>(control);
      if (!b) b = FindButton(form, true);
      if (b) {
        b->DoClick();
        return true;
      }
    }
    if (ascii == 27) {
      if (CommandButton* b = FindButton(form, false)) {
        b->DoClick();
        return true;
      }
    }
    if (ascii != typed) {
      // The handler replaced the character: deliver the new one instead.
      QKeyEvent replaced(QEvent::KeyPress, 0, e->modifiers(), QString(QChar(static_cast<char16_t>(ascii & 0xFF))));
      replaying_ = true;
      QCoreApplication::sendEvent(widget, &replaced);
      replaying_ = false;
      return true;
    }
    return false;
  }

  void FocusChanged(QWidget* old, QWidget* now) {
    if (restoring_) return;
    Control* from = old ? Control::FromWidget(old) : nullptr;
    Control* to = now ? Control::FromWidget(now) : nullptr;
    if (from == to) return;
    detail::RefusedFocusTarget() = nullptr;
    if (from && to && &from->Parent() == &to->Parent() && to->CausesValidation && from->Validate) {
      bool cancel = false;
      detail::RunEvent(*from, "Validate", [&] { from->Validate(cancel); });
      if (cancel && from->Widget()) {
        // The focus stays; a button that the mouse was pressing is not clicked either.
        detail::RefusedFocusTarget() = to;
        restoring_ = true;
        from->Widget()->setFocus(Qt::OtherFocusReason);
        restoring_ = false;
        return;
      }
    }
    if (from && from->LostFocus) detail::RunEvent(*from, "LostFocus", from->LostFocus);
    if (to && to->GotFocus) detail::RunEvent(*to, "GotFocus", to->GotFocus);
  }

 private:
  bool restoring_ = false;
  bool replaying_ = false;
};

// The application object lives until the process ends: destroying it from a static destructor would
// run after Qt's own globals are gone.
QApplication*& App() {
  static QApplication* app = nullptr;
  return app;
}

Hooks* TheHooks() {
  static Hooks* hooks = nullptr;
  if (!hooks) {
    hooks = new Hooks;
    qApp->installEventFilter(hooks);
    QObject::connect(qApp, &QApplication::focusChanged, hooks,
                     [](QWidget* old, QWidget* now) { TheHooks()->FocusChanged(old, now); });
  }
  return hooks;
}

}  // namespace

void Form::KeyFromControl(Control& control, int stage, vb::Integer& code, vb::Integer shift) {
  // The form sees the key first when it previews keys; a handler that sets the code to 0 ends it there.
  if (KeyPreview) {
    if (stage == 0) Form_KeyDown(code, shift);
    else if (stage == 1) Form_KeyPress(code);
    else Form_KeyUp(code, shift);
    if (code == 0) return;
  }
  if (stage == 0 && control.KeyDown) control.KeyDown(code, shift);
  else if (stage == 1 && control.KeyPress) control.KeyPress(code);
  else if (stage == 2 && control.KeyUp) control.KeyUp(code, shift);
}

namespace detail {

void RunEvent(const Form* form, const std::string& source, const char* event, const std::function<void()>& handler) {
  if (!handler) return;
  struct Depth {
    Depth() { ++HandlerDepth(); }
    ~Depth() { --HandlerDepth(); }
  };
  if (HandlerDepth() > 0) {
    // Inside another handler: the code that caused this event has the error, as with any call.
    Depth d;
    handler();
    return;
  }
  auto routine = [&] { return (form ? form->Name() : std::string()) + "/" + source + "_" + event; };
  try {
    Depth d;
    handler();
  } catch (const vb::Error& e) {
    ReportEventError(e.Number(), e.Description(), routine());
  } catch (const std::exception& e) {
    ReportEventError(51, e.what(), routine());
  } catch (...) {
    ReportEventError(51, vb::ErrorText(51), routine());
  }
}

Control*& RefusedFocusTarget() {
  static Control* target = nullptr;
  return target;
}

NestedEventLoop::NestedEventLoop() : saved_(HandlerDepth()) { HandlerDepth() = 0; }
NestedEventLoop::~NestedEventLoop() { HandlerDepth() = saved_; }

void EnsureSession() {
  if (!qApp) StartSession();
  TheHooks();
}

std::function<void(Form&)>& ModalHook() {
  static std::function<void(Form&)> hook;
  return hook;
}

void DeliverTab(bool backwards) {
  QWidget* focus = QApplication::focusWidget();
  if (!focus) return;
  QKeyEvent press(QEvent::KeyPress, backwards ? Qt::Key_Backtab : Qt::Key_Tab,
                  backwards ? Qt::ShiftModifier : Qt::NoModifier);
  QCoreApplication::sendEvent(focus, &press);
  if (QWidget* now = QApplication::focusWidget()) {
    QKeyEvent release(QEvent::KeyRelease, backwards ? Qt::Key_Backtab : Qt::Key_Tab,
                      backwards ? Qt::ShiftModifier : Qt::NoModifier);
    QCoreApplication::sendEvent(now, &release);
  }
}

}  // namespace detail

void StartSession(int argc, char** argv, const std::string& applicationName) {
  if (qApp) return;
  static int fallbackArgc = 1;
  static char name[] = "trelm";
  static char* fallbackArgv[] = {name, nullptr};
  if (argc <= 0 || !argv) {
    argc = fallbackArgc;
    argv = fallbackArgv;
  }
  static int keptArgc = argc;  // QApplication keeps a reference to argc
  App() = new QApplication(keptArgc, argv);
  detail::InstallDesktopStyle();
  QApplication::setApplicationName(Q(applicationName));
  QApplication::setQuitOnLastWindowClosed(false);
  TheHooks();
}

bool SessionStarted() { return qApp != nullptr; }

int RunEventLoop() {
  detail::EnsureSession();
  if (Ended()) return 0;
  return QApplication::exec();
}

void DoEvents() {
  if (!qApp) return;
  detail::NestedEventLoop loop;
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QApplication::processEvents(QEventLoop::AllEvents);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void ProcessEventsFor(int milliseconds) {
  detail::EnsureSession();
  detail::NestedEventLoop loop;
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < milliseconds) {
    QApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

void End() {
  Ended() = true;
  // Every window closes without being asked.
  auto forms = LoadedForms();
  for (auto it = forms.rbegin(); it != forms.rend(); ++it) {
    Form& f = **it;
    if (f.IsLoaded()) f.UnloadSilently();
  }
  if (EndHandler()) EndHandler()();
  else if (qApp) QCoreApplication::exit(0);
}

bool ProgramEnded() { return Ended(); }
void SetEndHandler(std::function<void()> handler) { EndHandler() = std::move(handler); }
void ResetProgramEnded() { Ended() = false; }

namespace {
vb::Integer& ScreenPointer() {
  static vb::Integer pointer = pointer::Default;
  return pointer;
}
}  // namespace

vb::Integer ScreenMousePointer() { return ScreenPointer(); }
void SetScreenMousePointer(vb::Integer pointer) {
  detail::EnsureSession();
  const bool wait = pointer == pointer::Hourglass, waiting = ScreenPointer() == pointer::Hourglass;
  if (wait && !waiting) QApplication::setOverrideCursor(Qt::WaitCursor);
  if (!wait && waiting) QApplication::restoreOverrideCursor();
  ScreenPointer() = pointer;
}

void Beep() {
  if (BeepHandler()) BeepHandler()();
  else QApplication::beep();
}
void SetBeepHandler(std::function<void()> handler) { BeepHandler() = std::move(handler); }
void SetEventErrorReporter(EventErrorReporter reporter) { ErrorReporter() = std::move(reporter); }

static QScreen* Screen() {
  detail::EnsureSession();
  return QApplication::primaryScreen();
}
double ScreenWidthTwips() {
  QScreen* s = Screen();
  return (s ? s->geometry().width() : 1024) * TwipsPerPixelX();
}
double ScreenHeightTwips() {
  QScreen* s = Screen();
  return (s ? s->geometry().height() : 768) * TwipsPerPixelY();
}
// 1440 twips make an inch: 15 twips per pixel at 96 dots per inch.
double TwipsPerPixelX() {
  QScreen* s = Screen();
  const double dpi = s ? s->logicalDotsPerInchX() : 96.0;
  return dpi > 0 ? 1440.0 / dpi : kTwipsPerPixel;
}
double TwipsPerPixelY() {
  QScreen* s = Screen();
  const double dpi = s ? s->logicalDotsPerInchY() : 96.0;
  return dpi > 0 ? 1440.0 / dpi : kTwipsPerPixel;
}

void SendTab() { detail::DeliverTab(false); }
void SendShiftTab() { detail::DeliverTab(true); }
void SendKeys(const std::string& keys) {
  if (keys == "{tab}" || keys == "{TAB}") SendTab();
  else if (keys == "+{tab}" || keys == "+{TAB}") SendShiftTab();
}

namespace {
std::function<int(const std::string&)>& DocumentOpener() {
  static std::function<int(const std::string&)> opener;
  return opener;
}
}  // namespace

namespace {

// True when a mailcap file (those of MAILCAPS, else the user's and the system's) has a view entry
// for the MIME type: the desktop handler falls back on them where no desktop is running.
bool MailcapViews(const std::string& mime) {
  const char* env = std::getenv("MAILCAPS");
  std::vector<std::string> files;
  if (env != nullptr) {
    std::string list = env;
    for (size_t at = 0; at <= list.size();) {
      const size_t colon = std::min(list.find(':', at), list.size());
      if (colon > at) files.push_back(list.substr(at, colon - at));
      at = colon + 1;
    }
  } else {
    if (const char* home = std::getenv("HOME")) files.push_back(std::string(home) + "/.mailcap");
    files.push_back("/etc/mailcap");
  }
  const std::string slashStar = mime.substr(0, mime.find('/')) + "/*";
  for (const std::string& f : files) {
    // Read as every file is read: only a regular file, without waiting; one that cannot be read
    // names no handler.
    std::istringstream in;
    try {
      in.str(vb::ReadRegularFile(f, vb::kDataFileLimit));
    } catch (const vb::Error&) {
      continue;
    }
    std::string line;
    while (std::getline(in, line)) {
      const std::string type = QString::fromStdString(line.substr(0, line.find(';'))).trimmed().toStdString();
      if (line.find(';') != std::string::npos && (type == mime || type == slashStar)) return true;
    }
  }
  return false;
}

}  // namespace

bool DesktopHandlesType(const std::string& mime) {
  detail::EnsureSession();
  const QString query = QStandardPaths::findExecutable("xdg-mime");
  if (!query.isEmpty()) {
    QProcess p;
    p.start(query, {"query", "default", Q(mime)});
    if (p.waitForFinished(5000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 &&
        !p.readAllStandardOutput().trimmed().isEmpty())
      return true;
  }
  return MailcapViews(mime);
}

int OpenWithDesktop(const std::string& path) {
  if (DocumentOpener()) return DocumentOpener()(path);
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path file(path);
  if (!fs::is_regular_file(file, ec)) {
    const fs::path folder = file.parent_path();
    return !folder.empty() && !fs::is_directory(folder, ec) ? 3 : 2;
  }
  detail::EnsureSession();
  const QString handler = QStandardPaths::findExecutable("xdg-open");
  if (handler.isEmpty()) return 31;
  // The handler is started apart from the program and reports nothing back: a document that no
  // installed program views (a PDF without a PDF viewer) is found out here, before it is started.
  const QString mime = QMimeDatabase().mimeTypeForFile(Q(file.string())).name();
  if (!DesktopHandlesType(mime.toStdString())) return 31;
  // The path is one argument of the handler: nothing in it is read by a shell.
  if (!QProcess::startDetached(handler, {Q(fs::absolute(file, ec).string())})) return 31;
  return 42;
}

void SetDocumentOpener(std::function<int(const std::string& path)> opener) { DocumentOpener() = std::move(opener); }

void SetModalHook(std::function<void(Form&)> hook) { detail::ModalHook() = std::move(hook); }

// ---------------------------------------------------------------- dialogs

namespace {
// A message's units stay whole on a wrapped line. The text layout may break a line after a slash
// that a letter follows (the line-breaking rules allow it, as in "and/or"), which a box's word wrap
// did inside a unit: "tubes (m/" at a line's end and "s)" on the next. A word joiner (U+2060, drawn as
// nothing) after every slash between two characters other than blanks keeps "m/s", "m2K/W" and
// "kg/m3" on one line; a slash before or after a blank breaks as before.
QString KeepUnitsWhole(const QString& text) {
  constexpr QChar kWordJoiner(0x2060);
  QString kept;
  kept.reserve(text.size() + 8);
  for (qsizetype i = 0; i < text.size(); ++i) {
    kept += text[i];
    if (text[i] == QLatin1Char('/') && i > 0 && i + 1 < text.size() && !text[i - 1].isSpace() &&
        !text[i + 1].isSpace() && text[i + 1] != kWordJoiner)
      kept += kWordJoiner;
  }
  return kept;
}
}  // namespace

int QtMessagePresenter::ShowMessage(const std::string& prompt, int buttons, const std::string& title) {
  detail::EnsureSession();
  QMessageBox box(QApplication::activeWindow());
  box.setText(KeepUnitsWhole(Q(prompt)));
  box.setWindowTitle(title.empty() ? QApplication::applicationName() : Q(title));
  switch (buttons & 0x70) {
    case vb::mb::Critical: box.setIcon(QMessageBox::Critical); break;
    case vb::mb::Question: box.setIcon(QMessageBox::Question); break;
    case vb::mb::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case vb::mb::Information: box.setIcon(QMessageBox::Information); break;
    default: break;
  }
  struct B {
    QMessageBox::StandardButton button;
    int answer;
  };
  std::vector<B> set;
  switch (buttons & 7) {
    case vb::mb::OKCancel: set = {{QMessageBox::Ok, vb::answer::OK}, {QMessageBox::Cancel, vb::answer::Cancel}}; break;
    case vb::mb::AbortRetryIgnore:
      set = {{QMessageBox::Abort, vb::answer::Abort}, {QMessageBox::Retry, vb::answer::Retry}, {QMessageBox::Ignore, vb::answer::Ignore}};
      break;
    case vb::mb::YesNoCancel:
      set = {{QMessageBox::Yes, vb::answer::Yes}, {QMessageBox::No, vb::answer::No}, {QMessageBox::Cancel, vb::answer::Cancel}};
      break;
    case vb::mb::YesNo: set = {{QMessageBox::Yes, vb::answer::Yes}, {QMessageBox::No, vb::answer::No}}; break;
    case vb::mb::RetryCancel: set = {{QMessageBox::Retry, vb::answer::Retry}, {QMessageBox::Cancel, vb::answer::Cancel}}; break;
    default: set = {{QMessageBox::Ok, vb::answer::OK}}; break;
  }
  QMessageBox::StandardButtons all;
  for (const auto& b : set) all |= b.button;
  box.setStandardButtons(all);
  const size_t def = static_cast<size_t>((buttons >> 8) & 3);
  box.setDefaultButton(set[def < set.size() ? def : 0].button);
  {
    // The window and the control that had the focus get it back when the box closes, as on the
    // desktop: a Validate that refuses a value then finds the focus in its form.
    QPointer<QWidget> window = QApplication::activeWindow(), focus = QApplication::focusWidget();
    detail::NestedEventLoop loop;
    box.exec();
    if (window && window->isVisible()) {
      window->activateWindow();
      if (focus && focus->isVisible() && focus->isEnabled()) focus->setFocus(Qt::ActiveWindowFocusReason);
    }
  }
  const auto* clicked = box.clickedButton();
  for (const auto& b : set)
    if (box.button(b.button) == clicked) return b.answer;
  // Closed with Esc or the close box: Cancel where there is one, else the only button.
  for (const auto& b : set)
    if (b.answer == vb::answer::Cancel) return b.answer;
  return set.size() == 1 ? set[0].answer : vb::DefaultAnswer(buttons);
}

std::string QtMessagePresenter::AskText(const std::string& prompt, const std::string& title, const std::string& defaultText,
                                        bool& cancelled) {
  detail::EnsureSession();
  bool ok = false;
  // The prompt's label is the buddy of the answer box, where a single "&" would mark a shortcut key
  // and vanish; an input box shows its prompt as written ("R&D Version ...").
  const QString shown = KeepUnitsWhole(Q(prompt).replace(QLatin1Char('&'), QLatin1String("&&")));
  detail::NestedEventLoop loop;
  const QString text = QInputDialog::getText(QApplication::activeWindow(),
                                             title.empty() ? QApplication::applicationName() : Q(title), shown,
                                             QLineEdit::Normal, Q(defaultText), &ok);
  cancelled = !ok;
  return ok ? S(text) : std::string();
}

void InstallQtMessagePresenter() { vb::SetMessagePresenter(std::make_shared<QtMessagePresenter>()); }

}  // namespace forms

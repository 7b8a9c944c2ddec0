#pragma once
// Inside the control layer: the Qt windows behind forms and the session-wide hooks.
#include <QCloseEvent>
#include <QResizeEvent>
#include <QEventLoop>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QPointer>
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

// Registry of loaded forms.
void RegisterLoaded(Form& form);
void UnregisterLoaded(Form& form);

// The hook that answers modal forms (tests), empty in the program.
std::function<void(Form&)>& ModalHook();

// The key sequences of SendTab: delivered to the focus widget of the active window.
void DeliverTab(bool backwards);

}  // namespace detail

struct Form::Window {
  QPointer<QWidget> body;          // FormWindow or MainWindow
  QPointer<QMdiSubWindow> sub;     // the MDI frame of a child shown in the main window
  QEventLoop* modalLoop = nullptr;  // the loop of a modal Show
};

}  // namespace forms

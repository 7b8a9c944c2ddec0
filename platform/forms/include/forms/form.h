#pragma once
// Forms: a window with its controls, loaded, shown, hidden and unloaded as the run time does it, and
// the collection of loaded forms. A form class derives from Form, declares its controls as members
// made with Add<T>(name) and overrides the handlers it needs. Forms are created with
// std::make_shared; a loaded form stays alive until it is unloaded.
//
// An MDI child (the default kind) opens inside the program's main window (MDIForm) once that window
// exists; before that, and for the other kinds, a form is a window of its own.
//
// A form is reached by name through Invoke (com::Object): the default knows no method and raises 438;
// a form with public methods answers them (see DispatchForm).
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "com/object.h"
#include "forms/control.h"
#include "forms/controls.h"

namespace forms {

namespace detail {
class FormWindow;
}

// How a form is unloaded (the UnloadMode of QueryUnload).
namespace unload {
inline constexpr vb::Integer FormControlMenu = 0;  // the user closed the window
inline constexpr vb::Integer FormCode = 1;         // the program's Unload
inline constexpr vb::Integer AppWindows = 2;       // the session ends
inline constexpr vb::Integer AppTaskManager = 3;
inline constexpr vb::Integer FormMDIForm = 4;  // a child closed because its main window closes
}  // namespace unload

enum class FormKind { MdiChild, Window, MdiContainer };

class Menu;

class Form : public com::Object {
 public:
  explicit Form(std::string name, FormKind kind = FormKind::MdiChild);
  ~Form() override;
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  const std::string& Name() const { return name_; }
  FormKind Kind() const { return kind_; }
  std::string Tag;
  // Key events of the form's controls reach the form's own handlers first.
  bool KeyPreview = false;

  // The caption the form's code sets (the form's name until it sets one).
  std::string Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  // What the window's title bar shows: the caption, and for a further window of a form that is
  // already open its number (" :2", " :3", ...), so that each window of one form is told apart.
  std::string WindowTitle() const;
  // 1 for the first loaded window of this form's name, 2 for a second one loaded beside it, ...;
  // the lowest number no other loaded window of the name holds. 0 while not loaded.
  int WindowNumber() const { return windowNumber_; }
  // Position and size of the window in twips (inside the main window for an MDI child).
  double Left() const { return left_; }
  double Top() const { return top_; }
  double Width() const { return width_; }
  double Height() const { return height_; }
  void SetLeft(double v) { Move(v, top_, width_, height_); }
  void SetTop(double v) { Move(left_, v, width_, height_); }
  void SetWidth(double v) { Move(left_, top_, v, height_); }
  void SetHeight(double v) { Move(left_, top_, width_, v); }
  void Move(double left, double top, double width, double height);
  // Lengths are always twips; 1 is the only scale mode and setting it changes nothing.
  vb::Integer ScaleMode() const { return 1; }
  // The inside of the window as it is now (enlarged, maximised), in twips: where the controls lie.
  double ScaleWidth() const;
  double ScaleHeight() const;
  void SetScaleMode(vb::Integer mode);
  std::string FontName() const;
  void SetFontName(const std::string& name);
  // The window icon from a picture file: error 53 when it is missing.
  void SetIcon(const std::filesystem::path& file);
  // The mouse pointer over the form (pointer::Default or pointer::Hourglass).
  vb::Integer MousePointer() const { return mousePointer_; }
  void SetMousePointer(vb::Integer pointer);

  // Every control, in the order made, those inside frames and the menu entries included.
  const std::vector<Control*>& Controls() const { return controls_; }
  Control* FindControl(std::string_view name, vb::Integer index = -1) const;

  // Loads the form (once): the window is made and Form_Load runs.
  void Load();
  bool IsLoaded() const { return loaded_; }
  // Shows the form, loading it first when needed. A modal form blocks until it is hidden or unloaded.
  void Show(bool modal = false);
  void Hide();
  bool Visible() const;
  bool IsModalShown() const { return modalShown_; }
  // QueryUnload, then Unload; either can cancel. Returns True when the form was unloaded.
  bool Unload(vb::Integer unloadMode = unload::FormCode);
  // Closes the window without QueryUnload and Unload (End does this to every form).
  void UnloadSilently();
  // Closes the form as its Close button (and Esc, through the cancel button) does: a form that holds
  // the user's work asks first (SetCloseQuestion), and stays when the user says no; then Unload.
  // Returns True when the form was unloaded. The window's close box asks the same way.
  bool CloseByUser();
  // True when closing the form would lose work the user has done in it. False unless the form says
  // otherwise: an input form answers from its results and InputsChangedByUser.
  virtual bool HoldsUserWork() const { return false; }
  // True when the work the form holds includes results it shows (a rating done), not only entered
  // data: what the close questions name as lost. False unless the form says otherwise.
  virtual bool ShowsResults() const { return false; }
  // True once the user has typed into a box, chosen an item of a list or clicked a check box or an
  // option of the form since it was loaded (changes made by the program's code do not count).
  bool InputsChangedByUser() const { return inputsChangedByUser_; }
  // Brings the form to the front and gives it the focus.
  void Activate();

  // By name: the default form has no methods.
  com::Variant Invoke(std::string_view name, std::span<com::Variant> args) override;
  std::string_view ClassName() const override { return name_; }

  // For the control layer.
  QWidget* Body() const;
  void RegisterControl(Control& control);
  void KeyFromControl(Control& control, int stage, vb::Integer& code, vb::Integer shift);
  void RaiseCloseRequest(bool& cancel);
  void NoteUserInput() { inputsChangedByUser_ = true; }
  void RaiseResize();
  // The caption that names a control (NamingCaption) depends on the captions and places of the
  // form's controls: it is found once and kept until one of them changes (a caption set to another
  // text, a control moved or sized, a control made), which calls LayoutChanged.
  const std::string* KeptNamingCaption(const Control& control) const;
  void KeepNamingCaption(const Control& control, std::string caption) const;
  void LayoutChanged() { namingCaptions_.clear(); }

 protected:
  virtual void Form_Load() {}
  virtual void Form_Activate() {}
  // The window changed its size (the user enlarged or maximised it): controls may follow.
  virtual void Form_Resize() {}
  virtual void Form_QueryUnload(bool& cancel, vb::Integer unloadMode) {}
  virtual void Form_Unload(bool& cancel) {}
  virtual void Form_Terminate() {}
  virtual void Form_KeyDown(vb::Integer& keyCode, vb::Integer shift) {}
  virtual void Form_KeyPress(vb::Integer& keyAscii) {}
  virtual void Form_KeyUp(vb::Integer& keyCode, vb::Integer shift) {}

  // A control of this form, in the form itself or in a frame.
  template <class T, class... A>
  T& Add(std::string name, A&&... args) {
    return Own(std::make_unique<T>(*this, std::move(name), Body(), std::forward<A>(args)...));
  }
  template <class T, class... A>
  T& AddTo(Frame& frame, std::string name, A&&... args) {
    return Own(std::make_unique<T>(*this, std::move(name), frame.Inside(), std::forward<A>(args)...));
  }
  Timer& AddTimer(std::string name);

 public:
  // Makes a further element of a control array (the caller gives it its index); for ControlArray.
  template <class T>
  T& Own(std::unique_ptr<T> control) {
    T& ref = *control;
    owned_.push_back(std::move(control));
    RegisterControl(ref);
    return ref;
  }

 private:
  friend class detail::FormWindow;
  friend class MDIForm;
  void DestroyWindow();
  void FinishUnload();
  void ShowTitle();
  bool UserAgreesToClose();
  void PlaceFrame(QWidget& window) const;
  virtual void PlaceWindow();
  virtual void AfterUnload() {}

  std::string name_;
  std::string caption_;
  int windowNumber_ = 0;
  FormKind kind_;
  bool loaded_ = false;
  bool loading_ = false;
  bool unloading_ = false;
  bool modalShown_ = false;
  bool inputsChangedByUser_ = false;
  vb::Integer mousePointer_ = 0;
  double left_ = 0, top_ = 0, width_ = 6000, height_ = 4500;
  // Declared before the controls, so that it outlives them.
  mutable std::unordered_map<const Control*, std::string> namingCaptions_;
  std::vector<std::unique_ptr<Control>> owned_;
  std::vector<Control*> controls_;
  struct Window;
  std::unique_ptr<Window> window_;
};

using FormPtr = std::shared_ptr<Form>;

// A form whose public methods are reached by name: C provides static const com::MethodTable<C>& Methods().
template <class C>
class DispatchForm : public Form {
 public:
  using Form::Form;
  com::Variant Invoke(std::string_view name, std::span<com::Variant> args) override {
    return C::Methods().Invoke(static_cast<C&>(*this), name, args);
  }
};

// The program's one default instance of a form class (single-instance forms): the loaded one while
// it is loaded, else a new one (which the caller shows).
template <class F>
std::shared_ptr<F> DefaultInstance() {
  static std::weak_ptr<F> current;
  if (auto f = current.lock(); f && f->IsLoaded()) return f;
  auto f = std::make_shared<F>();
  current = f;
  return f;
}

// A new instance of a form class opened at each choice of its menu entry, shown modeless and in
// front: several windows of one form can be open side by side, each with its own state.
template <class F>
std::shared_ptr<F> ShowNewInstance() {
  auto f = std::make_shared<F>();
  f->Show();
  f->Activate();
  return f;
}

// The loaded forms, in the order loaded (the main window included).
std::vector<FormPtr> LoadedForms();
// The loaded form of that name (first one), nullptr when none.
FormPtr FindLoadedForm(std::string_view name);

// Elements of a control array: element 0 is made by the form's design, further ones by Load; the
// array's events receive the element's index.
template <class T>
class ControlArray {
 public:
  using Maker = std::function<T&(vb::Integer index)>;
  ControlArray() = default;
  explicit ControlArray(Maker maker) : maker_(std::move(maker)) {}
  void SetMaker(Maker maker) { maker_ = std::move(maker); }

  T& Load(vb::Integer index) {
    if (Exists(index)) vb::Raise(360);  // object already loaded
    T& element = maker_(index);
    element.SetIndex(index);
    Wire(element, index);
    elements_[index] = &element;
    return element;
  }
  bool Exists(vb::Integer index) const { return elements_.count(index) != 0; }
  T& operator()(vb::Integer index) const {
    const auto it = elements_.find(index);
    if (it == elements_.end()) vb::Raise(340);  // control array element does not exist
    return *it->second;
  }
  vb::Integer LBound() const { return elements_.empty() ? 0 : elements_.begin()->first; }
  vb::Integer UBound() const { return elements_.empty() ? -1 : elements_.rbegin()->first; }
  vb::Integer Count() const { return static_cast<vb::Integer>(elements_.size()); }
  // The elements in index order.
  std::vector<T*> Elements() const {
    std::vector<T*> all;
    for (const auto& [i, e] : elements_) all.push_back(e);
    return all;
  }

  std::function<void(vb::Integer index)> Click;
  std::function<void(vb::Integer index)> Change;
  std::function<void(vb::Integer index)> GotFocus;
  std::function<void(vb::Integer index)> LostFocus;
  std::function<void(vb::Integer index, bool& cancel)> Validate;
  std::function<void(vb::Integer index, vb::Integer& keyAscii)> KeyPress;
  std::function<void(vb::Integer index, vb::Integer& keyCode, vb::Integer shift)> KeyUp;
  std::function<void(vb::Integer index, vb::Integer& keyCode, vb::Integer shift)> KeyDown;

 private:
  void Wire(T& e, vb::Integer i) {
    if constexpr (requires { e.Click; }) e.Click = [this, i] { if (Click) Click(i); };
    if constexpr (requires { e.Change; }) e.Change = [this, i] { if (Change) Change(i); };
    if constexpr (requires { e.Validate; }) {
      e.Validate = [this, i](bool& cancel) { if (Validate) Validate(i, cancel); };
      e.GotFocus = [this, i] { if (GotFocus) GotFocus(i); };
      e.LostFocus = [this, i] { if (LostFocus) LostFocus(i); };
      e.KeyPress = [this, i](vb::Integer& k) { if (KeyPress) KeyPress(i, k); };
      e.KeyUp = [this, i](vb::Integer& k, vb::Integer s) { if (KeyUp) KeyUp(i, k, s); };
      e.KeyDown = [this, i](vb::Integer& k, vb::Integer s) { if (KeyDown) KeyDown(i, k, s); };
    }
  }
  Maker maker_;
  std::map<vb::Integer, T*> elements_;
};

}  // namespace forms

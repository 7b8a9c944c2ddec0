#pragma once
// The program's main window: a multiple-document window with a menu bar, the child windows of the MDI
// child forms and a status bar; and its menu entries.
#include <string>
#include <vector>

#include "forms/form.h"

namespace forms {

class MDIForm;

// A menu entry: a command, a separator (caption "-") or, once it has entries of its own, a submenu.
// Captions mark the access key with "&".
class Menu : public Control {
 public:
  Menu(Form& form, std::string name, Menu* parent, std::string caption);
  ~Menu() override;
  std::string_view TypeName() const override { return "Menu"; }

  // A further entry below this one (which becomes a submenu). `after` places it after that entry
  // instead of at the end.
  Menu& Add(std::string name, std::string caption, Menu* after = nullptr);
  Menu* ParentMenu() const { return parent_; }
  const std::vector<Menu*>& Items() const { return items_; }

  std::string Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  bool Checked() const;
  void SetChecked(bool checked);
  bool Visible() const override { return visible_; }
  void SetVisible(bool visible) override;
  bool Enabled() const override { return enabled_; }
  void SetEnabled(bool enabled) override;
  bool IsSeparator() const { return caption_ == "-"; }
  // The entry lists the open child windows below its own entries.
  void SetWindowList(bool on);
  bool WindowList() const { return windowList_; }

  // As if the user had chosen the entry (only when it is visible and enabled, as a user can).
  void DoClick();
  std::function<void()> Click;

  // For the control layer.
  void* Action() const;
  void* SubMenu() const;
  bool PopupShown() const;

 private:
  friend class MDIForm;
  Menu* parent_;
  std::string caption_;
  bool visible_ = true;
  bool enabled_ = true;
  bool checked_ = false;
  bool windowList_ = false;
  std::vector<Menu*> items_;
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Panels of the status bar.
enum class PanelStyle { Text, Time, Date, Caps, Num, Ins };

class MDIForm : public Form {
 public:
  explicit MDIForm(std::string name);
  ~MDIForm() override;

  // A top-level menu of the menu bar.
  Menu& AddMenu(std::string name, std::string caption);
  const std::vector<Menu*>& Menus() const { return menus_; }
  // A menu entry of this window by control name (and index in its control array).
  Menu* FindMenu(std::string_view name, vb::Integer index = -1) const;
  // Shows a menu as a pop-up at the mouse position.
  void PopupMenu(Menu& menu);

  // Status bar panels, in order, found by key.
  void AddPanel(const std::string& key, PanelStyle style);
  std::string PanelText(const std::string& key) const;  // error 35601 for an unknown key
  void SetPanelText(const std::string& key, const std::string& text);
  vb::Integer PanelCount() const;

  // Arrangements of the child windows: 0 cascade, 1 tile horizontally, 2 tile vertically, 3 icons.
  void Arrange(vb::Integer arrangement);
  static constexpr vb::Integer Cascade = 0, TileHorizontal = 1, TileVertical = 2, ArrangeIcons = 3;
  // The MDI children in the main window, in the order opened.
  std::vector<Form*> Children() const;
  Form* ActiveChild() const;

  // The one main window while it is loaded.
  static MDIForm* Current();
  void AttachChild(Form& child);
  // A further window of a form (its window number n above 1), once its load has placed it, moves
  // n - 1 cascade steps below and to the right of that place, back to it as a cascade goes back to
  // the corner: a new window never hides the one opened before it.
  void OffsetNewWindow(Form& child);

 protected:
  // Button: 1 left, 2 right, 4 middle; X, Y in twips on the window background.
  virtual void MDIForm_MouseDown(vb::Integer button, vb::Integer shift, double x, double y) {}

 private:
  void PlaceWindow() override;
  void AfterUnload() override;
  std::vector<Menu*> menus_;

 public:
  struct Impl;  // the Qt side of the window

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace forms

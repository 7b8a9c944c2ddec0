/*
 * Builds the main window of a program with child windows: its menus, status bar panels, and the
 * area in which child forms are framed and arranged. Loading a container makes it the current main
 * window if there is none, and forms loaded afterwards look it up there to be attached. Menu and
 * panel objects hold guarded pointers, because the Qt objects belong to the form's window and can
 * go before the objects that refer to them. Sizes and positions are kept in twips by the forms and
 * turned into pixels where Qt is called.
 */
#include "forms/mdiform.h"

#include <QAction>
#include <QActionGroup>
#include <QCursor>
#include <QDateTime>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTimer>

#include <algorithm>

#include "detail.h"
#include "vb/error.h"

namespace forms {

namespace {
// Does not own the form. PlaceWindow fills it on load; AfterUnload and the destructor empty it, so
// that it does not outlast the form it points to.
MDIForm*& CurrentMain() {
  static MDIForm* main = nullptr;
  return main;
}
}  // namespace

// ---------------------------------------------------------------- Menu

struct Menu::Impl {
  // All three are guarded: the Qt objects are children of the form's window or of the menu, and
  // turn null when Qt deletes those.
  QPointer<QAction> action;
  QPointer<QMenu> submenu;
  std::vector<QPointer<QAction>> windowActions;
};

static QMenuBar* BarOf(Form& form) {
  auto* main = dynamic_cast<QMainWindow*>(form.Body());
  if (!main) vb::Raise(vb::err::ObjectDoesNotSupport);
  return main->menuBar();
}

// A top-level menu gets its QMenu at once and uses that menu's own action. An item gets a plain
// action, not yet placed in any menu: Add inserts it, and gives it a submenu only when it receives
// a first child.
Menu::Menu(Form& form, std::string name, Menu* parent, std::string caption)
    : Control(form, std::move(name)), parent_(parent), caption_(std::move(caption)), impl_(std::make_unique<Impl>()) {
  if (!parent) {
    // A menu of the menu bar is always a submenu.
    impl_->submenu = new QMenu(Q(caption_), form.Body());
    impl_->action = impl_->submenu->menuAction();
  } else {
    impl_->action = new QAction(IsSeparator() ? QString() : Q(caption_), form.Body());
    impl_->action->setSeparator(IsSeparator());
  }
  QObject::connect(impl_->action.data(), &QAction::triggered, [this](bool) {
    // Qt has already flipped a checkable action by the time it reports the click. Putting checked_
    // back leaves the mark as it was until the program calls SetChecked.
    if (impl_->action->isCheckable()) impl_->action->setChecked(checked_);  // the program decides the check
    if (Click) detail::RunEvent(*this, "Click", Click);
  });
}

Menu::~Menu() = default;

// Callers cast the result straight back, so these must stay exactly a QAction and a QMenu pointer.
void* Menu::Action() const { return impl_->action.data(); }
void* Menu::SubMenu() const { return impl_->submenu.data(); }
bool Menu::PopupShown() const { return impl_->submenu && impl_->submenu->isVisible(); }

// Places the new item directly behind "after", or at the end when "after" is null or not in this
// menu. With items A and C and after = A, pos moves on to C, the action goes in before C's action,
// and items_ becomes A, B, C. The two orders must stay equal, since the place in the QMenu is
// looked up through items_.
Menu& Menu::Add(std::string name, std::string caption, Menu* after) {
  auto item = std::make_unique<Menu>(Parent(), std::move(name), this, std::move(caption));
  Menu& ref = *item;
  if (!impl_->submenu) {
    impl_->submenu = new QMenu(Q(caption_), Parent().Body());
    impl_->action->setMenu(impl_->submenu);
  }
  auto pos = items_.end();
  if (after) {
    pos = std::find(items_.begin(), items_.end(), after);
    if (pos != items_.end()) ++pos;
  }
  QAction* before = pos == items_.end() ? nullptr : static_cast<QAction*>((*pos)->Action());
  impl_->submenu->insertAction(before, static_cast<QAction*>(ref.Action()));
  items_.insert(pos, &ref);
  // The form takes ownership and items_ keeps a plain pointer; moving the unique_ptr leaves the
  // item where it is, so ref stays valid.
  return Parent().Own(std::move(item));
}

void Menu::SetCaption(const std::string& caption) {
  caption_ = caption;
  impl_->action->setText(IsSeparator() ? QString() : Q(caption));
  impl_->action->setSeparator(IsSeparator());
  if (impl_->submenu) impl_->submenu->setTitle(Q(caption));
}

bool Menu::Checked() const { return checked_; }
// The action becomes checkable with the first call, even one that passes false; before that a
// click leaves the check alone.
void Menu::SetChecked(bool checked) {
  checked_ = checked;
  impl_->action->setCheckable(true);
  impl_->action->setChecked(checked);
}
void Menu::SetVisible(bool visible) {
  visible_ = visible;
  impl_->action->setVisible(visible);
}
void Menu::SetEnabled(bool enabled) {
  enabled_ = enabled;
  impl_->action->setEnabled(enabled);
}

// Needs the submenu to exist: a menu of the bar has one from its constructor, an item only after
// its first Add.
void Menu::SetWindowList(bool on) {
  windowList_ = on;
  if (!on || !impl_->submenu) return;
  QMenu* menu = impl_->submenu;
  // The window entries are rebuilt each time the menu opens, so titles, numbers and the check mark
  // follow the children as they are then.
  QObject::connect(menu, &QMenu::aboutToShow, [this, menu] {
    for (auto& a : impl_->windowActions)
      if (a) delete a.data();
    impl_->windowActions.clear();
    MDIForm* main = MDIForm::Current();
    if (!main) return;
    const auto children = main->Children();
    if (children.empty()) return;
    // The separator is remembered with the entries, so the next opening removes it too; without
    // children none is added.
    impl_->windowActions.emplace_back(menu->addSeparator());
    int n = 0;
    Form* active = main->ActiveChild();
    for (Form* child : children) {
      // The third child, titled "Pipe :2", becomes "&3 Pipe :2". The title is filled in last, so a
      // "%1" inside it is not taken for a placeholder.
      QAction* a = menu->addAction(QString("&%1 %2").arg(++n).arg(Q(child->WindowTitle())));
      a->setCheckable(true);
      a->setChecked(child == active);
      // The child is a plain pointer, so the guarded body decides whether the entry may still use
      // it.
      QPointer<QWidget> body = child->Body();
      QObject::connect(a, &QAction::triggered, [child, body](bool) {
        if (body) child->Activate();
      });
      impl_->windowActions.emplace_back(a);
    }
  });
}

// A click made by the program. It does nothing when this item or any menu above it is hidden or
// disabled, so an enabled item in a disabled menu stays silent. Click is called directly, and an
// error it raises reaches the caller.
void Menu::DoClick() {
  for (const Menu* m = this; m; m = m->parent_)
    if (!m->visible_ || !m->enabled_) return;
  if (Click) Click();
}

// ---------------------------------------------------------------- MDIForm

namespace {
class BackgroundMouse : public QObject {
 public:
  explicit BackgroundMouse(std::function<void(QMouseEvent*)> fn) : fn_(std::move(fn)) {}
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::MouseButtonPress) fn_(static_cast<QMouseEvent*>(e));
    // False lets the press go on to its normal handling.
    return false;
  }

 private:
  std::function<void(QMouseEvent*)> fn_;
};
}  // namespace

struct MDIForm::Impl {
  QPointer<QMdiArea> area;
  struct Panel {
    std::string key;
    PanelStyle style;
    QPointer<QLabel> label;
  };
  std::vector<Panel> panels;
  QPointer<QTimer> clock;
  // Owned here and not by Qt, unlike the area and the clock.
  std::unique_ptr<BackgroundMouse> mouse;
};

MDIForm::MDIForm(std::string name) : Form(std::move(name), FormKind::MdiContainer), impl_(std::make_unique<Impl>()) {
  auto* main = static_cast<QMainWindow*>(Body());
  impl_->area = new QMdiArea(main);
  impl_->area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  impl_->area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  main->setCentralWidget(impl_->area);
  impl_->mouse = std::make_unique<BackgroundMouse>([this](QMouseEvent* e) {
    vb::Integer button = e->button() == Qt::LeftButton ? 1 : e->button() == Qt::RightButton ? 2 : e->button() == Qt::MiddleButton ? 4 : 0;
    vb::Integer shift = 0;
    if (e->modifiers() & Qt::ShiftModifier) shift |= key::ShiftMask;
    if (e->modifiers() & Qt::ControlModifier) shift |= key::CtrlMask;
    if (e->modifiers() & Qt::AltModifier) shift |= key::AltMask;
    MDIForm_MouseDown(button, shift, e->position().x() * kTwipsPerPixel, e->position().y() * kTwipsPerPixel);
  });
  // In a scroll area the viewport receives the mouse events, so the filter goes there.
  impl_->area->viewport()->installEventFilter(impl_->mouse.get());
}

// Runs before the base destructor deletes the window, so the area can still exist while the filter
// is about to be freed with impl_.
MDIForm::~MDIForm() {
  if (CurrentMain() == this) CurrentMain() = nullptr;
  if (impl_->area) impl_->area->viewport()->removeEventFilter(impl_->mouse.get());
}

MDIForm* MDIForm::Current() { return CurrentMain(); }

// Load calls this before Form_Load, so children loaded from that handler already find their main
// window. A second container does not replace the first.
void MDIForm::PlaceWindow() {
  if (!CurrentMain()) CurrentMain() = this;
}

void MDIForm::AfterUnload() {
  if (CurrentMain() == this) CurrentMain() = nullptr;
}

Menu& MDIForm::AddMenu(std::string name, std::string caption) {
  auto menu = std::make_unique<Menu>(*this, std::move(name), nullptr, std::move(caption));
  BarOf(*this)->addMenu(static_cast<QMenu*>(menu->SubMenu()));
  menus_.push_back(menu.get());
  return Own(std::move(menu));
}

Menu* MDIForm::FindMenu(std::string_view name, vb::Integer index) const {
  return dynamic_cast<Menu*>(FindControl(name, index));
}

// Returns at once, without waiting for a choice.
void MDIForm::PopupMenu(Menu& menu) {
  if (auto* m = static_cast<QMenu*>(menu.SubMenu())) m->popup(QCursor::pos());
}

void MDIForm::AddPanel(const std::string& key, PanelStyle style) {
  auto* main = static_cast<QMainWindow*>(Body());
  auto* label = new QLabel(main);
  label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  label->setMinimumWidth(60);
  switch (style) {
    case PanelStyle::Caps: label->setText("CAPS"); break;
    case PanelStyle::Num: label->setText("NUM"); break;
    case PanelStyle::Ins: label->setText("INS"); break;
    case PanelStyle::Date: label->setText(QDate::currentDate().toString("dd.MM.yyyy")); break;
    case PanelStyle::Time: {
      label->setText(QTime::currentTime().toString("HH:mm"));
      // All time panels share one timer; each label adds its own connection, which ends with the
      // label.
      if (!impl_->clock) {
        impl_->clock = new QTimer(main);
        impl_->clock->start(1000);
      }
      QPointer<QLabel> guarded = label;
      QObject::connect(impl_->clock.data(), &QTimer::timeout, label, [guarded] {
        if (guarded) guarded->setText(QTime::currentTime().toString("HH:mm"));
      });
      break;
    }
    case PanelStyle::Text: break;
  }
  // Only a text panel with the key "Message" takes the spare width; the others are permanent
  // widgets at the right end.
  const bool stretch = style == PanelStyle::Text && key == "Message";
  if (stretch) main->statusBar()->addWidget(label, 1);
  else main->statusBar()->addPermanentWidget(label);
  impl_->panels.push_back({key, style, label});
}

// With duplicate keys the first panel wins. The reference holds only until AddPanel grows the
// vector.
static MDIForm::Impl::Panel& FindPanel(std::vector<MDIForm::Impl::Panel>& panels, const std::string& key) {
  for (auto& p : panels)
    if (p.key == key) return p;
  vb::Raise(35601, "Element not found");
}

std::string MDIForm::PanelText(const std::string& key) const {
  auto& p = FindPanel(impl_->panels, key);
  return p.label ? S(p.label->text()) : std::string();
}
void MDIForm::SetPanelText(const std::string& key, const std::string& text) {
  auto& p = FindPanel(impl_->panels, key);
  if (p.label) p.label->setText(Q(text));
}
vb::Integer MDIForm::PanelCount() const { return static_cast<vb::Integer>(impl_->panels.size()); }

// Lists children in the order they were loaded, not the order of their frames. A form shown
// modally is left out, because Show took its body out of the frame.
std::vector<Form*> MDIForm::Children() const {
  std::vector<Form*> children;
  if (!impl_->area) return children;
  const auto subs = impl_->area->subWindowList(QMdiArea::CreationOrder);
  for (const auto& f : LoadedForms()) {
    if (f.get() == this) continue;
    QWidget* body = nullptr;
    try {
      // Raises error 364 for a form whose window is gone; such a form is skipped.
      body = f->Body();
    } catch (const vb::Error&) {
      continue;
    }
    for (QMdiSubWindow* s : subs)
      if (detail::BodyOf(*s) == body) children.push_back(f.get());
  }
  return children;
}

Form* MDIForm::ActiveChild() const {
  if (!impl_->area) return nullptr;
  QMdiSubWindow* active = impl_->area->activeSubWindow();
  if (!active) return nullptr;
  for (Form* f : Children())
    if (f->Body() == detail::BodyOf(*active)) return f;
  return nullptr;
}

void MDIForm::AttachChild(Form& child) {
  if (!impl_->area || child.window_->sub) return;
  QWidget* body = child.Body();
  // The form lies in a scrolling view inside its frame: a frame smaller than the form's designed
  // size (a tile, a window the user made smaller) scrolls it instead of cutting it off.
  auto* view = new detail::FormView(child);
  // Ownership becomes a chain: the frame holds the view, the view holds the body. Deleting the
  // frame deletes all three, unless TakeBody takes the body out first.
  view->setWidget(body);
  QMdiSubWindow* sub = impl_->area->addSubWindow(view);
  // Closing must not delete the frame; the form does that itself when it unloads or is destroyed.
  sub->setAttribute(Qt::WA_DeleteOnClose, false);
  sub->setWindowTitle(Q(child.WindowTitle()));
  sub->setWindowIcon(body->windowIcon());
  child.window_->sub = sub;
  sub->setGeometry(Px(child.Left()), Px(child.Top()), Px(child.Width()), Px(child.Height()));
}

namespace {
// How far cascading moves each window below and to the right of the one before: one title bar and
// its frame, in pixels.
int CascadeStep(QMdiArea& area) {
  QStyleOptionTitleBar bar;
  // A title bar of 24 pixels and a frame of 4 give a step of 28. The floor of 18 also keeps
  // CascadeRows from dividing by zero.
  return std::max(18, area.style()->pixelMetric(QStyle::PM_TitleBarHeight, &bar, &area) +
                          area.style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, &area));
}
// How many steps fit before a cascade goes back to the corner: down to the area's middle.
int CascadeRows(QMdiArea& area, int step) { return std::max(1, (area.viewport()->rect().height() / 2) / step + 1); }
}  // namespace

// Load calls this after Form_Load, so the shift starts from the position that handler chose.
// Window 2 moves by one step; with 11 rows window 12 gets 11 % 11 = 0 and stays put.
void MDIForm::OffsetNewWindow(Form& child) {
  if (!impl_->area || !child.window_->sub || child.WindowNumber() < 2) return;
  const int step = CascadeStep(*impl_->area);
  const int offset = ((child.WindowNumber() - 1) % CascadeRows(*impl_->area, step)) * step;
  const double twips = offset * kTwipsPerPixel;
  child.Move(child.Left() + twips, child.Top() + twips, child.Width(), child.Height());
}

void MDIForm::Arrange(vb::Integer arrangement) {
  QMdiArea* area = impl_->area;
  if (!area) return;
  struct Open {
    QMdiSubWindow* sub;
    Form* form;
  };
  std::vector<Open> open;
  std::vector<QMdiSubWindow*> minimised;
  const auto children = Children();
  for (QMdiSubWindow* s : area->subWindowList(QMdiArea::CreationOrder)) {
    if (s->isHidden()) continue;
    if (s->isMinimized()) {
      minimised.push_back(s);
      continue;
    }
    // Stays null for a frame that matches no loaded child; cascading then keeps its present size.
    Form* form = nullptr;
    for (Form* f : children)
      if (f->window_->sub == s) form = f;
    open.push_back({s, form});
  }
  const QRect r = area->viewport()->rect();
  const int n = static_cast<int>(open.size());
  switch (arrangement) {
    case Cascade: {
      // Each window at its designed size, one title bar lower and to the right of the one before,
      // the active window in front; back to the corner when the next one would start below the
      // area's middle.
      QMdiSubWindow* active = area->activeSubWindow();
      // Puts the active window last and keeps the others in creation order: A, B (active), C
      // becomes A, C, B. As each is raised in turn, the last ends in front.
      std::stable_partition(open.begin(), open.end(), [active](const Open& o) { return o.sub != active; });
      const int step = CascadeStep(*area);
      const int rows = CascadeRows(*area, step);
      for (int i = 0; i < n; ++i) {
        QMdiSubWindow* s = open[i].sub;
        s->showNormal();
        const QSize size = open[i].form ? QSize(Px(open[i].form->Width()), Px(open[i].form->Height())) : s->size();
        const int offset = (i % rows) * step;
        s->setGeometry(offset, offset, size.width(), size.height());
        s->raise();
      }
      if (active) area->setActiveSubWindow(active);
      break;
    }
    case TileHorizontal:  // one above the other, each as wide as the window
      for (int i = 0; i < n; ++i) {
        open[i].sub->showNormal();
        // Multiplying before dividing spreads the rounding: 500 pixels for 3 windows give tops at
        // 0, 166 and 333, each 166 high. With no open window the loop never runs, so n is not zero
        // here.
        open[i].sub->setGeometry(0, i * r.height() / n, r.width(), r.height() / n);
      }
      break;
    case TileVertical:  // side by side, each as high as the window
      for (int i = 0; i < n; ++i) {
        open[i].sub->showNormal();
        open[i].sub->setGeometry(i * r.width() / n, 0, r.width() / n, r.height());
      }
      break;
    case ArrangeIcons: {
      // Minimised windows form one row along the bottom edge, from the left in creation order,
      // each starting where the one before ends.
      int x = 0;
      for (QMdiSubWindow* s : minimised) {
        const QSize size = s->size();
        s->move(x, r.height() - size.height());
        x += size.width();
      }
      break;
    }
    default: vb::Raise(5);
  }
}

}  // namespace forms

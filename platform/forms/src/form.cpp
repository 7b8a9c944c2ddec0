#include "forms/form.h"

#include <QApplication>
#include <QIcon>
#include <QBuffer>
#include <QImageReader>
#include <QMdiArea>
#include <QTimer>

#include <algorithm>

#include "detail.h"
#include "forms/application.h"
#include "forms/mdiform.h"
#include "vb/error.h"
#include "vb/readfile.h"

namespace forms {

namespace {

struct LoadedEntry {
  Form* form;
  std::shared_ptr<Form> keep;  // empty for a form not owned by a shared pointer
};
std::vector<LoadedEntry>& Loaded() {
  static std::vector<LoadedEntry> list;
  return list;
}

// The question before a form with the user's work closes (SetCloseQuestion).
std::function<bool(Form&)>& CloseQuestion() {
  static std::function<bool(Form&)> question;
  return question;
}

// Releases a form object after the event that unloaded it has finished: the handler that called
// Unload may still be running inside the form.
void ReleaseLater(std::shared_ptr<Form> keep) {
  if (!keep) return;
  QTimer::singleShot(0, qApp, [keep]() mutable { keep.reset(); });
}

}  // namespace

namespace detail {

void RegisterLoaded(Form& form) {
  Loaded().push_back({&form, std::dynamic_pointer_cast<Form>(form.weak_from_this().lock())});
}

void UnregisterLoaded(Form& form) {
  auto& list = Loaded();
  const auto it = std::find_if(list.begin(), list.end(), [&](const LoadedEntry& e) { return e.form == &form; });
  if (it == list.end()) return;
  std::shared_ptr<Form> keep = std::move(it->keep);
  list.erase(it);
  ReleaseLater(std::move(keep));
}

void FormWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (form_) form_->RaiseResize();
}

FormView::FormView(Form& form) : form_(&form) {
  setFrameShape(QFrame::NoFrame);
  setWidgetResizable(true);
  setFocusPolicy(Qt::NoFocus);  // no tab stop of its own: the form's controls take the focus
}

void FormView::resizeEvent(QResizeEvent* event) {
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()); sub && form_) {
    const bool normal = !sub->isMaximized() && !sub->isMinimized();
    if (normal || !measured_) {
      // The frame's border from the two sizes as they stand now: a resize event can be delivered
      // late (a window shown after its frame was laid out, a busy machine), when the size it
      // carries is no longer the view's and would give a wrong border.
      border_ = sub->size() - size();
      measured_ = normal;
    }
    if (QWidget* body = widget())
      body->setMinimumSize(std::max(0, Px(form_->Width()) - border_.width()),
                           std::max(0, Px(form_->Height()) - border_.height()));
  }
  QScrollArea::resizeEvent(event);
}

QWidget* BodyOf(const QMdiSubWindow& sub) {
  QWidget* inside = sub.widget();
  if (auto* view = qobject_cast<QScrollArea*>(inside)) return view->widget();
  return inside;
}

QWidget* TakeBody(QMdiSubWindow& sub) {
  QWidget* inside = sub.widget();
  QWidget* body = inside;
  if (auto* view = qobject_cast<QScrollArea*>(inside)) body = view->takeWidget();
  sub.setWidget(nullptr);
  if (body) {
    body->setParent(nullptr);
    body->setMinimumSize(0, 0);
  }
  return body;
}

void DetachWindows(QWidget* body, QMdiSubWindow* sub) {
  if (auto* w = dynamic_cast<FormWindow*>(body)) w->Detach();
  if (auto* w = dynamic_cast<MainWindow*>(body)) w->Detach();
  if (sub)
    if (auto* view = dynamic_cast<FormView*>(sub->widget())) view->Detach();
}

void FormWindow::closeEvent(QCloseEvent* event) {
  bool cancel = false;
  if (form_) RunEvent(form_, "Form", "QueryUnload", [&] { form_->RaiseCloseRequest(cancel); });
  if (cancel) event->ignore();
  else event->accept();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  bool cancel = false;
  if (form_) RunEvent(form_, "Form", "QueryUnload", [&] { form_->RaiseCloseRequest(cancel); });
  if (cancel) event->ignore();
  else event->accept();
}

}  // namespace detail

std::vector<FormPtr> LoadedForms() {
  std::vector<FormPtr> all;
  for (const auto& e : Loaded()) {
    if (e.keep) all.push_back(e.keep);
    else all.push_back(FormPtr(FormPtr{}, e.form));  // not owned: an aliasing pointer that owns nothing
  }
  return all;
}

FormPtr FindLoadedForm(std::string_view name) {
  for (const auto& f : LoadedForms())
    if (com::LowerName(f->Name()) == com::LowerName(name)) return f;
  return nullptr;
}

Form::Form(std::string name, FormKind kind)
    : name_(std::move(name)), caption_(name_), kind_(kind), window_(std::make_unique<Window>()) {
  detail::EnsureSession();
  if (kind == FormKind::MdiContainer) window_->body = new detail::MainWindow(*this);
  else window_->body = new detail::FormWindow(*this);
  window_->body->setAttribute(Qt::WA_DeleteOnClose, false);
  window_->body->setWindowTitle(Q(name_));
  window_->body->resize(Px(width_), Px(height_));
}

Form::~Form() {
  if (window_ && window_->body) {
    detail::DetachWindows(window_->body.data(), window_->sub.data());
    QWidget* top = window_->sub ? static_cast<QWidget*>(window_->sub.data()) : window_->body.data();
    LayoutChanged();
    owned_.clear();  // controls first: they know their widgets by guarded pointers
    delete top;
  }
}

QWidget* Form::Body() const {
  QWidget* b = window_->body.data();
  if (!b) vb::Raise(364);  // the object was unloaded
  return b;
}

void Form::RegisterControl(Control& control) {
  controls_.push_back(&control);
  LayoutChanged();
}

const std::string* Form::KeptNamingCaption(const Control& control) const {
  const auto it = namingCaptions_.find(&control);
  return it == namingCaptions_.end() ? nullptr : &it->second;
}

void Form::KeepNamingCaption(const Control& control, std::string caption) const {
  namingCaptions_[&control] = std::move(caption);
}

Timer& Form::AddTimer(std::string name) { return Own(std::make_unique<Timer>(*this, std::move(name))); }

Control* Form::FindControl(std::string_view name, vb::Integer index) const {
  for (Control* c : controls_)
    if (com::LowerName(c->Name()) == com::LowerName(name) && c->Index() == index) return c;
  return nullptr;
}

void Form::SetCaption(const std::string& caption) {
  Body();  // error 364 once unloaded
  caption_ = caption;
  ShowTitle();
}

std::string Form::WindowTitle() const {
  return windowNumber_ > 1 ? caption_ + " :" + std::to_string(windowNumber_) : caption_;
}

void Form::ShowTitle() {
  const QString title = Q(WindowTitle());
  if (QWidget* b = window_->body.data()) b->setWindowTitle(title);
  if (window_->sub) window_->sub->setWindowTitle(title);
}

void Form::Move(double left, double top, double width, double height) {
  if (width < 0 || height < 0) vb::Raise(380);
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  if (window_->sub) window_->sub->setGeometry(Px(left), Px(top), Px(width), Px(height));
  else if (QWidget* b = window_->body.data()) PlaceFrame(*b);
}

void Form::PlaceFrame(QWidget& window) const {
  // A window of its own: Left and Top place its frame and Width and Height are its outer size, as
  // the desktop measures windows; the frame's margins are known once the window is shown.
  const QRect frame = window.frameGeometry(), inner = window.geometry();
  const int dw = window.isVisible() ? frame.width() - inner.width() : 0;
  const int dh = window.isVisible() ? frame.height() - inner.height() : 0;
  window.move(Px(left_), Px(top_));
  window.resize(std::max(1, Px(width_) - dw), std::max(1, Px(height_) - dh));
}

void Form::SetScaleMode(vb::Integer mode) {
  if (mode != 1) vb::Raise(380);
}

std::string Form::FontName() const { return S(Body()->font().family()); }
void Form::SetFontName(const std::string& name) {
  QFont f = Body()->font();
  f.setFamily(Q(name));
  Body()->setFont(f);
}

void Form::SetMousePointer(vb::Integer pointer) {
  mousePointer_ = pointer;
  QWidget* b = window_->body.data();
  if (!b) return;  // the pointer applies from the next load
  if (pointer == pointer::Hourglass) b->setCursor(Qt::WaitCursor);
  else b->unsetCursor();
}

void Form::SetIcon(const std::filesystem::path& file) {
  // Read as every file is read (only a regular file, without waiting), then every picture of it
  // taken: an icon file holds the icon in several sizes.
  const std::string bytes = vb::ReadRegularFile(file, vb::kPictureFileLimit);
  QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  QIcon icon;
  for (QImage image = reader.read(); !image.isNull(); image = reader.read()) {
    icon.addPixmap(QPixmap::fromImage(image));
    if (!reader.jumpToNextImage()) break;
  }
  if (icon.isNull()) vb::Raise(481);  // invalid picture
  Body()->setWindowIcon(icon);
}

void Form::Load() {
  if (loaded_ || loading_) return;
  if (!window_->body) vb::Raise(364);
  loading_ = true;
  loaded_ = true;
  inputsChangedByUser_ = false;
  // The lowest number that no other loaded window of this form holds.
  std::vector<int> taken;
  for (const auto& e : Loaded())
    if (e.form != this && com::LowerName(e.form->name_) == com::LowerName(name_)) taken.push_back(e.form->windowNumber_);
  windowNumber_ = 1;
  while (std::find(taken.begin(), taken.end(), windowNumber_) != taken.end()) ++windowNumber_;
  detail::RegisterLoaded(*this);
  ShowTitle();
  PlaceWindow();
  try {
    Form_Load();
  } catch (...) {
    loading_ = false;
    throw;
  }
  loading_ = false;
  if (MDIForm* main = MDIForm::Current(); loaded_ && kind_ == FormKind::MdiChild && main && main != this)
    main->OffsetNewWindow(*this);
}

void Form::PlaceWindow() {
  if (kind_ != FormKind::MdiChild) return;
  if (MDIForm* main = MDIForm::Current(); main && main != this) main->AttachChild(*this);
}

void Form::Show(bool modal) {
  Load();
  if (!loaded_ || !window_->body) return;  // the load unloaded the form again
  QWidget* top = window_->sub ? static_cast<QWidget*>(window_->sub.data()) : window_->body.data();
  if (!modal) {
    top->show();
    window_->body->show();
    if (!window_->sub) {
      // Once the desktop has framed the window, its outer size is made what the form asks for.
      QPointer<QWidget> shown = top;
      std::weak_ptr<com::Object> weak = weak_from_this();
      QTimer::singleShot(150, top, [this, shown, weak] {
        const auto alive = weak.lock();
        if (alive && shown && loaded_ && window_->body == shown) PlaceFrame(*shown);
      });
    }
    Form_Activate();
    return;
  }
  if (modalShown_) return;
  modalShown_ = true;
  if (window_->sub) {
    // A modal form cannot live inside the main window: it becomes a window of its own.
    QWidget* body = detail::TakeBody(*window_->sub);
    delete window_->sub.data();
    top = body;
  }
  top->setWindowModality(Qt::ApplicationModal);
  top->show();
  Form_Activate();
  if (auto& hook = detail::ModalHook()) {
    auto self = weak_from_this().lock();  // the hook may unload the form
    detail::NestedEventLoop nested;
    hook(*this);
    if (loaded_ && window_->body) Hide();
  } else {
    QEventLoop loop;
    window_->modalLoop = &loop;
    detail::NestedEventLoop nested;
    loop.exec();
    if (window_) window_->modalLoop = nullptr;
  }
  modalShown_ = false;
}

void Form::Hide() {
  if (!loaded_) Load();
  QWidget* top = window_->sub ? static_cast<QWidget*>(window_->sub.data()) : window_->body.data();
  if (top) top->hide();
  if (window_->modalLoop) window_->modalLoop->quit();
}

bool Form::Visible() const {
  if (!loaded_ || !window_->body) return false;
  const QWidget* top = window_->sub ? static_cast<QWidget*>(window_->sub.data()) : window_->body.data();
  return !top->isHidden();
}

void Form::Activate() {
  if (!loaded_ || !window_->body) return;
  if (window_->sub) {
    if (auto* area = window_->sub->mdiArea()) area->setActiveSubWindow(window_->sub);
    window_->sub->window()->activateWindow();
  } else {
    window_->body->activateWindow();
    window_->body->raise();
  }
  DoEvents();
}

bool Form::Unload(vb::Integer unloadMode) {
  if (!loaded_ || unloading_) return true;
  auto self = weak_from_this().lock();  // keep the object alive while its handlers run
  bool cancel = false;
  Form_QueryUnload(cancel, unloadMode);
  if (cancel) return false;
  if (kind_ == FormKind::MdiContainer) {
    // The children are asked first; any of them can keep the main window open.
    auto* main = static_cast<MDIForm*>(this);
    for (Form* child : main->Children()) {
      bool c = false;
      child->Form_QueryUnload(c, unload::FormMDIForm);
      if (c) return false;
    }
    for (Form* child : main->Children()) {
      bool c = false;
      child->Form_Unload(c);
      child->FinishUnload();
      child->Form_Terminate();
    }
  }
  Form_Unload(cancel);
  if (cancel) return false;
  FinishUnload();
  Form_Terminate();
  return true;
}

void Form::FinishUnload() {
  unloading_ = true;
  loaded_ = false;
  windowNumber_ = 0;
  DestroyWindow();
  AfterUnload();
  detail::UnregisterLoaded(*this);
  unloading_ = false;
}

void Form::UnloadSilently() {
  if (!loaded_ || unloading_) return;
  auto self = weak_from_this().lock();
  FinishUnload();
}

void Form::RaiseResize() {
  if (loaded_ && !loading_ && !unloading_) Form_Resize();
}

double Form::ScaleWidth() const { return window_->body ? window_->body->width() * kTwipsPerPixel : width_; }
double Form::ScaleHeight() const { return window_->body ? window_->body->height() * kTwipsPerPixel : height_; }

void Form::RaiseCloseRequest(bool& cancel) {
  if (unloading_ || !loaded_) return;  // closed by Unload itself
  if (!UserAgreesToClose()) {
    cancel = true;
    return;
  }
  cancel = !Unload(unload::FormControlMenu);
}

bool Form::CloseByUser() {
  if (!loaded_ || unloading_) return true;
  auto self = weak_from_this().lock();
  if (!UserAgreesToClose()) return false;
  return Unload();
}

bool Form::UserAgreesToClose() {
  auto& question = CloseQuestion();
  return !question || !HoldsUserWork() || question(*this);
}

void SetCloseQuestion(std::function<bool(Form& form)> question) { CloseQuestion() = std::move(question); }

void Form::DestroyWindow() {
  for (Control* c : controls_)
    if (auto* t = dynamic_cast<Timer*>(c)) t->Stop();
  if (!window_->body) return;
  detail::DetachWindows(window_->body.data(), window_->sub.data());
  QWidget* top = window_->sub ? static_cast<QWidget*>(window_->sub.data()) : window_->body.data();
  top->hide();
  if (window_->modalLoop) window_->modalLoop->quit();
  top->deleteLater();
  window_->body = nullptr;
  window_->sub = nullptr;
}

com::Variant Form::Invoke(std::string_view name, std::span<com::Variant> args) {
  vb::Raise(vb::err::ObjectDoesNotSupport);
}

}  // namespace forms

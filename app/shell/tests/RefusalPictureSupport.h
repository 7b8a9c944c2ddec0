#pragma once
// A picture of what the user sees when a form refuses an entry: the window as it stands, with the
// program's own message box over it, for looking at a refusal (saved only when a test asks for it).
#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

#include "forms/application.h"
#include "forms/form.h"
#include "vb/msgbox.h"

namespace formtest {

// Runs act with the desktop's message boxes; the first box shown is pictured over the form's window
// (its middle), then closed with its default answer. True when the picture was saved to file.
inline bool SaveRefusalPicture(forms::Form& form, const std::function<void()>& act, const std::string& file) {
  const auto previous = vb::SetMessagePresenter(std::make_shared<forms::QtMessagePresenter>());
  QImage picture;
  QTimer timer;
  timer.setInterval(50);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !picture.isNull()) return;
    const QImage window = form.Body()->window()->grab().toImage();
    const QImage message = box->grab().toImage();
    picture = QImage(window.size(), QImage::Format_ARGB32);
    QPainter p(&picture);
    p.drawImage(0, 0, window);
    p.drawImage((window.width() - message.width()) / 2, (window.height() - message.height()) / 2, message);
    p.setPen(QColor(80, 80, 80));
    p.drawRect((window.width() - message.width()) / 2 - 1, (window.height() - message.height()) / 2 - 1,
               message.width() + 1, message.height() + 1);
    p.end();
    box->accept();
  });
  timer.start();
  act();
  forms::ProcessEventsFor(100);
  timer.stop();
  vb::SetMessagePresenter(previous);
  return !picture.isNull() && picture.save(QString::fromStdString(file));
}

}  // namespace formtest

// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
#include "spoken_results.h"

#include <QAbstractButton>
#include <QAccessible>
#include <string>
#include <utility>

#include "engine_text.h"
#include "soft_assert.h"
#include "status_bar.h"
#include "window_builder.h"
#include "window_data.h"

namespace tolmark {

// Gives buttons their spoken names and turns calculator changes into phrases a screen reader is
// told of. SpokenResults gathers the changes of an operation and has the announcer phrase them at
// its end. SpokenNotices then shows the phrase, or holds it until the window is active, by giving
// it to the next notice in turn and raising a show event for it. NoticeAccessible answers the
// reader's query for the name with that phrase.
void applySpokenNames(const MainWindowControls& controls) {
    for (const SpokenButton& item : spokenButtons()) {
        auto* button = qobject_cast<QAbstractButton*>(controls.control(item.id));
        TOLMARK_ASSERT(button, continue);
        button->setAccessibleName(QString::fromLatin1(item.spokenName));
        if (item.description)
            button->setAccessibleDescription(QString::fromLatin1(item.description));
    }
}

SpokenResults::SpokenResults(const Calculator& calculator) : announcer_(calculator) {}

void SpokenResults::changed(ChangeSet changed) {
    // During run() changes are merely merged, so an operation that touches several controls still
    // gives one phrase, made in finish().
    if (running_) {
        changes_ |= changed;
        return;
    }
    const std::string phrase = announcer_.after(SpokenOperation::Other, changed);
    if (notices_) notices_->say(fromEngine(phrase));
}

void SpokenResults::finish(bool performed) {
    running_ = false;
    const std::string phrase = announcer_.after(operation_, changes_, performed);
    if (notices_) notices_->say(fromEngine(phrase));
    operation_ = SpokenOperation::Other;
}

SpokenNotice::SpokenNotice(QWidget* parent, std::chrono::milliseconds keep) : QWidget(parent) {
    setObjectName(QStringLiteral("spokenNotice"));
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(0, 0, 1, 1);
    hide();
    emptying_.setSingleShot(true);
    emptying_.setInterval(keep);
    // No event tells of it: the notice is read only when shown.
    QObject::connect(&emptying_, &QTimer::timeout, this, [this] { phrase_.clear(); });
}

void SpokenNotice::setPhrase(const QString& phrase) {
    phrase_ = phrase;
    // Starting a running timer restarts it, so a reused notice keeps its new phrase for the full
    // interval.
    emptying_.start();
}

NoticeAccessible::NoticeAccessible(SpokenNotice* notice)
    : QAccessibleWidget(notice, QAccessible::Notification) {}

QString NoticeAccessible::text(QAccessible::Text which) const {
    if (which == QAccessible::Name) return static_cast<SpokenNotice*>(widget())->phrase();
    return QAccessibleWidget::text(which);
}

SpokenNotices::SpokenNotices(QWidget* window, std::chrono::milliseconds keep)
    : QObject(window), window_(window) {
    setObjectName(QStringLiteral("spokenNotices"));
    // A desktop that does not give the window its activation back is not waited for long.
    waiting_.setSingleShot(true);
    waiting_.setInterval(500);
    connect(&waiting_, &QTimer::timeout, this, &SpokenNotices::sayPending);
    for (SpokenNotice*& notice : notices_) notice = new SpokenNotice(window, keep);
}

void SpokenNotices::say(const QString& phrase) {
    if (phrase.isEmpty()) return;
    if (!window_->isActiveWindow()) {
        // An empty pending_ means no wait is under way. Later phrases replace the text without
        // extending the wait: with phrases at 0 and 300 ms and no activation, the second is shown
        // at about 500 ms and the first is dropped.
        if (pending_.isEmpty()) {
            window_->window()->installEventFilter(this);
            waiting_.start();
        }
        pending_ = phrase;  // only the latest counts
        return;
    }
    show(phrase);
}

void SpokenNotices::sayPending() {
    // Reached from the timer or from activation, so both are undone here. Emptying pending_ makes
    // a repeated call show nothing.
    waiting_.stop();
    window_->window()->removeEventFilter(this);
    const QString phrase = std::exchange(pending_, QString());
    if (!phrase.isEmpty()) show(phrase);
}

bool SpokenNotices::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::WindowActivate && watched == window_->window()) {
        // After the window has given its focus back, which the reader then presents.
        QTimer::singleShot(0, this, &SpokenNotices::sayPending);
    }
    return false;
}

void SpokenNotices::show(const QString& phrase) {
    SpokenNotice* notice = notices_[next_];
    // Wraps round: after index 31 comes 0, so the 33rd phrase replaces the first.
    next_ = (next_ + 1) % notices_.size();
    // Set before the event goes out, because the reader may ask for the name as soon as it is
    // told.
    notice->setPhrase(phrase);
    QAccessibleEvent shown(notice, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
    emit spoken(phrase);
}

}  // namespace tolmark

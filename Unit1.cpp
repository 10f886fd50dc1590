// SPDX-FileCopyrightText: The number-systems authors
// SPDX-License-Identifier: MIT

#include "Unit1.h"

#include "LayoutFont.h"
#include "Names.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QMoveEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QWindow>

namespace {

constexpr QPoint OuterPosition(190, 105);
constexpr QSize OuterSize(700, 517);

QString ToQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

constexpr QLatin1String AnnouncementName("Announcement");

// A plain top-level QWidget reaches screen readers as a filler; they announce
// the window a learner enters by its frame. The announcement is a
// notification, which screen readers speak as it appears.
QAccessibleInterface *WindowInterface(const QString &className, QObject *object)
{
    if (!object->isWidgetType())
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    if (className == QLatin1String(TForm1::staticMetaObject.className()))
        return new QAccessibleWidget(widget, QAccessible::Window);
    if (className == QLatin1String(QWidget::staticMetaObject.className()) && widget->objectName() == AnnouncementName)
        return new QAccessibleWidget(widget, QAccessible::Notification);
    return nullptr;
}

} // namespace

TForm1::TForm1(QWidget *parent)
    : QWidget(parent)
    , session(*this, randomSource)
{
    static const bool windowInterfaceInstalled = (QAccessible::installFactory(WindowInterface), true);
    Q_UNUSED(windowInterfaceInstalled);
    // Designer files hold point sizes only, and the layout was drawn in
    // pixels. Set before the controls exist, the font reaches them without a
    // round of font-change events.
    QFont windowFont = LayoutFont();
    windowFont.setPixelSize(LayoutPixelSize);
    setFont(windowFont);
    ui.setupUi(this);
    QFont levelFont = windowFont;
    levelFont.setPixelSize(LevelPixelSize);
    ui.Label21->setFont(levelFont);
    move(OuterPosition);

    for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        std::string text;
        if (auto *label = qobject_cast<QLabel *>(child))
            text = label->text().toStdString();
        else if (auto *button = qobject_cast<QAbstractButton *>(child))
            text = button->text().toStdString();
        controls.emplace(child->objectName().toStdString(), Control{child, std::move(text), false, nullptr, {}});
    }
    const auto named = [this](std::string_view name) -> Control & { return controls.find(name)->second; };
    for (const std::string_view result : {drill::ExerciseBitsLabel, drill::AnswerBitsLabel})
        named(result).toolTip = true;
    named(drill::LevelLabel).caption = drill::LevelCaption;
    for (const drill::Row &row : drill::Rows) {
        Control &exercise = named(row.exercise);
        exercise.toolTip = true;
        if (row.answer.empty())
            continue;
        Control &mark = named(row.button);
        auto *box = static_cast<QLineEdit *>(named(row.answer).widget);
        exercise.answerBox = box;
        mark.answerBox = box;
        mark.caption = row.caption;
        connect(box, &QLineEdit::returnPressed, static_cast<QAbstractButton *>(mark.widget), &QAbstractButton::click);
    }
    // The design widths are those of the original font, so every label is
    // fitted to its text: the captions here, the exercises by the deal, and
    // the result labels and the level as they take their tooltips and names.
    for (const auto &[name, control] : controls) {
        if (auto *label = qobject_cast<QLabel *>(control.widget); label && !control.toolTip && control.caption.empty())
            label->adjustSize();
    }
    for (const std::string_view name : {drill::ExerciseBitsLabel, drill::AnswerBitsLabel, drill::LevelLabel})
        ReplaceText(name, named(name).text);
    for (const std::string_view button : drill::MarkButtons)
        ReplaceText(button, named(button).text);

    // Where the focus is when a row is checked, a screen reader speaks only
    // what changes there: not the mark of a button it is not on, and not a
    // name that stays as it was. A notification is spoken wherever the focus
    // is; this one is never drawn and takes no focus.
    announcement = new QWidget(this);
    announcement->setObjectName(AnnouncementName);
    announcement->setGeometry(0, 0, 0, 0);
    announcement->setAttribute(Qt::WA_TransparentForMouseEvents);
    announcement->hide();

    connect(ui.Button1, &QAbstractButton::clicked, this, &TForm1::Button1Click);
    connect(ui.Button2, &QAbstractButton::clicked, this, &TForm1::Button2Click);
    connect(ui.Button3, &QAbstractButton::clicked, this, &TForm1::Button3Click);
    connect(ui.Button4, &QAbstractButton::clicked, this, &TForm1::Button4Click);
    connect(ui.Button5, &QAbstractButton::clicked, this, &TForm1::Button5Click);
    connect(ui.Button6, &QAbstractButton::clicked, this, &TForm1::Button6Click);
    connect(ui.Button7, &QAbstractButton::clicked, this, &TForm1::Button7Click);
    connect(ui.Button8, &QAbstractButton::clicked, this, &TForm1::Button8Click);
    connect(ui.Button9, &QAbstractButton::clicked, this, &TForm1::Button9Click);

    FormCreate();
}

std::string TForm1::ReadText(std::string_view control) const
{
    const auto found = controls.find(control);
    if (found == controls.end())
        return {};
    QWidget *widget = found->second.widget;
    if (qobject_cast<QLabel *>(widget) || qobject_cast<QAbstractButton *>(widget))
        return found->second.text;
    if (auto *box = qobject_cast<QLineEdit *>(widget))
        return box->text().toStdString();
    if (auto *memo = qobject_cast<QPlainTextEdit *>(widget))
        return memo->toPlainText().toStdString();
    return {};
}

void TForm1::ReplaceText(std::string_view control, std::string text)
{
    const auto found = controls.find(control);
    if (found == controls.end())
        return;
    Control &target = found->second;
    if (auto *label = qobject_cast<QLabel *>(target.widget)) {
        const QString shown = ToQString(drill::ShownPart(text));
        target.text = std::move(text);
        label->setText(shown);
        label->adjustSize();
        if (target.toolTip)
            label->setToolTip(shown);
        if (target.answerBox)
            target.answerBox->setAccessibleDescription(shown);
        if (!target.caption.empty())
            label->setAccessibleName(ToQString(drill::LevelName(drill::ShownPart(target.text))));
        return;
    }
    const QString value = ToQString(text);
    if (auto *button = qobject_cast<QAbstractButton *>(target.widget)) {
        target.text = std::move(text);
        button->setText(value);
        if (target.answerBox) {
            button->setAccessibleName(ToQString(drill::ButtonName(target.caption, target.text)));
            target.answerBox->setAccessibleName(ToQString(drill::AnswerBoxName(target.caption, target.text)));
        }
    } else if (auto *box = qobject_cast<QLineEdit *>(target.widget)) {
        box->setText(value);
    } else if (auto *memo = qobject_cast<QPlainTextEdit *>(target.widget)) {
        memo->setPlainText(value);
    }
}

void TForm1::CheckRow(void (drill::Drill::*click)(), std::string_view button)
{
    (session.*click)();
    Announce(controls.find(button)->second.widget->accessibleName());
}

// Showing the notification anew is what a screen reader hears, so it is
// hidden first: the same result twice is spoken twice.
void TForm1::Announce(const QString &text)
{
    announcement->hide();
    announcement->setAccessibleName(text);
    announcement->show();
}

// The layout gives the window's outer size; where the window system adds a
// frame, the frame comes out of the client area. A window manager may add
// its frame only after the window is shown, and the window hears of it as a
// move.
void TForm1::FitToFrame()
{
    if (fittedToFrame || !windowHandle())
        return;
    const QMargins frame = windowHandle()->frameMargins();
    if (frame.isNull())
        return;
    fittedToFrame = true;
    resize(OuterSize.shrunkBy(frame));
}

void TForm1::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    FitToFrame();
}

void TForm1::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    FitToFrame();
}

void TForm1::FormCreate() { session.FormCreate(); }
void TForm1::Button1Click() { CheckRow(&drill::Drill::Button1Click, "Button1"); }
void TForm1::Button2Click() { CheckRow(&drill::Drill::Button2Click, "Button2"); }
void TForm1::Button3Click() { CheckRow(&drill::Drill::Button3Click, "Button3"); }
void TForm1::Button4Click() { CheckRow(&drill::Drill::Button4Click, "Button4"); }
void TForm1::Button5Click() { CheckRow(&drill::Drill::Button5Click, "Button5"); }
void TForm1::Button6Click() { CheckRow(&drill::Drill::Button6Click, "Button6"); }
void TForm1::Button7Click() { CheckRow(&drill::Drill::Button7Click, "Button7"); }
void TForm1::Button8Click() { CheckRow(&drill::Drill::Button8Click, "Button8"); }
void TForm1::Button9Click()
{
    const QString level = ui.Label21->accessibleName();
    session.Button9Click();
    if (ui.Label21->accessibleName() != level)
        Announce(ui.Label21->accessibleName());
}

// SPDX-FileCopyrightText: The number-systems authors
// SPDX-License-Identifier: MIT

#include "Unit1.h"

#include "LayoutFont.h"
#include "Shown.h"
#include "Spoken.h"
#include "ui_Unit1.h"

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

QString ToQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QFont PixelFont(int pixelSize)
{
    QFont font = LayoutFont();
    font.setPixelSize(pixelSize);
    return font;
}

constexpr QLatin1String AnnouncementName(drill::Announcement.data(),
                                         static_cast<qsizetype>(drill::Announcement.size()));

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
    , ui(std::make_unique<Ui::TForm1>())
    , session(*this, randomSource)
{
    static const bool windowInterfaceInstalled = (QAccessible::installFactory(WindowInterface), true);
    Q_UNUSED(windowInterfaceInstalled);
    // Designer files hold point sizes only, and the layout was drawn in
    // pixels. Set before the controls exist, the font reaches them without a
    // round of font-change events.
    setFont(PixelFont(drill::LayoutPixelSize));
    ui->setupUi(this);
    outerSize = size();
    move(OuterPosition);

    RegisterControls();
    ConnectReturnKeys();
    QWidget *level = Widget(drill::LevelLabel);
    level->setFont(PixelFont(drill::LevelPixelSize));
    level->adjustSize();
    CreateAnnouncement();

    FormCreate();
}

// Every control the layout holds, by its object name, with the text the
// drill reads back; every button's click goes to the drill.
void TForm1::RegisterControls()
{
    for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        std::string text;
        if (auto *label = qobject_cast<QLabel *>(child)) {
            text = label->text().toStdString();
            // The design widths are those of the original font.
            label->adjustSize();
        } else if (auto *button = qobject_cast<QAbstractButton *>(child)) {
            text = button->text().toStdString();
            const std::string name = child->objectName().toStdString();
            connect(button, &QAbstractButton::clicked, this, [this, name] { session.Click(name); });
        }
        controls.emplace(child->objectName().toStdString(), Control{child, std::move(text)});
    }
    // A layout edited out of step with the drill would leave it writing to
    // nothing; better to stop at once, and say what is missing.
    for (const std::string_view name : drill::Controls) {
        if (!controls.contains(name))
            qFatal("Unit1.ui has no control named %.*s", static_cast<int>(name.size()), name.data());
    }
}

// Return in an answer box presses its row's button.
void TForm1::ConnectReturnKeys()
{
    for (const drill::Row &row : drill::Rows) {
        if (row.answer.empty())
            continue;
        auto *box = qobject_cast<QLineEdit *>(Widget(row.answer));
        auto *button = qobject_cast<QAbstractButton *>(Widget(row.button));
        if (!box || !button)
            qFatal("Unit1.ui: %.*s must be a line edit and %.*s a button", static_cast<int>(row.answer.size()),
                   row.answer.data(), static_cast<int>(row.button.size()), row.button.data());
        connect(box, &QLineEdit::returnPressed, button, &QAbstractButton::click);
    }
}

// A notification is spoken wherever the focus is; this one is never drawn
// and takes no focus.
void TForm1::CreateAnnouncement()
{
    announcement = new QWidget(this);
    announcement->setObjectName(AnnouncementName);
    announcement->setGeometry(0, 0, 0, 0);
    announcement->setAttribute(Qt::WA_TransparentForMouseEvents);
    announcement->hide();
}

TForm1::~TForm1() = default;

QWidget *TForm1::Widget(std::string_view control) const
{
    const auto found = controls.find(control);
    return found == controls.end() ? nullptr : found->second.widget;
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
        label->setText(ToQString(drill::ShownPart(text)));
        label->adjustSize();
        target.text = std::move(text);
        return;
    }
    const QString value = ToQString(text);
    if (auto *button = qobject_cast<QAbstractButton *>(target.widget)) {
        target.text = std::move(text);
        button->setText(value);
    } else if (auto *box = qobject_cast<QLineEdit *>(target.widget)) {
        box->setText(value);
    } else if (auto *memo = qobject_cast<QPlainTextEdit *>(target.widget)) {
        memo->setPlainText(value);
    }
}

void TForm1::SetAccessibleName(std::string_view control, std::string name)
{
    if (QWidget *widget = Widget(control))
        widget->setAccessibleName(ToQString(name));
}

void TForm1::SetDescription(std::string_view control, std::string description)
{
    if (QWidget *widget = Widget(control))
        widget->setAccessibleDescription(ToQString(description));
}

void TForm1::SetToolTip(std::string_view control, std::string toolTip)
{
    if (QWidget *widget = Widget(control))
        widget->setToolTip(ToQString(toolTip));
}

// Showing the notification anew is what a screen reader hears, so it is
// hidden first: the same result twice is spoken twice.
void TForm1::Announce(std::string text)
{
    announcement->hide();
    announcement->setAccessibleName(ToQString(text));
    announcement->show();
}

// The layout gives the window's outer size (outerSize); where the window system adds a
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
    resize(outerSize.shrunkBy(frame));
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

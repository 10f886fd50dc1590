// SPDX-FileCopyrightText: The number-systems authors
// SPDX-License-Identifier: MIT

#include "Unit1.h"

#include "DigitsLabel.h"
#include "LayoutFont.h"
#include "Shown.h"
#include "Spoken.h"
#include "ui_Unit1.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QMoveEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QShowEvent>
#include <QStyle>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <vector>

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

// The labels' texts as the window's font draws them.
class LabelMeasure final : public drill::TextMeasure
{
public:
    explicit LabelMeasure(std::function<QWidget *(std::string_view)> widget)
        : widget(std::move(widget))
    {
    }

    std::vector<int> OneLineWidths(std::span<const std::string_view> labels) override
    {
        std::vector<int> widths;
        for (const std::string_view label : labels)
            widths.push_back(widget(label)->sizeHint().width());
        return widths;
    }

    std::vector<int> WrappedHeights(std::span<const drill::Wrap> labels) override
    {
        std::vector<int> heights;
        for (const drill::Wrap &wrap : labels) {
            QWidget *label = widget(wrap.label);
            auto *digits = qobject_cast<DigitsLabel *>(label);
            // A text the width holds on one line is as high as any line.
            const QSize oneLine = label->sizeHint();
            heights.push_back(digits && oneLine.width() > wrap.width ? digits->wrappedHeight(wrap.width)
                                                                      : oneLine.height());
        }
        return heights;
    }

private:
    std::function<QWidget *(std::string_view)> widget;
};

QRect ToRect(const drill::Place &place)
{
    return {place.x, place.y, place.width, place.height};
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
    for (std::size_t i = 0; i < drill::Controls.size(); ++i) {
        QWidget *widget = Widget(drill::Controls[i]);
        const QRect place = widget->geometry();
        design[i] = drill::Place{place.x(), place.y(), place.width(), place.height()};
        boardWidgets.push_back(widget);
        if (auto *digits = qobject_cast<DigitsLabel *>(widget))
            digitLabels.emplace_back(i, digits);
    }
    CreateAnnouncement();
    CreateScrollBars();

    FormCreate();
}

// Every control the layout holds, by its object name; every button's click
// goes to the drill.
void TForm1::RegisterControls()
{
    for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (auto *label = qobject_cast<QLabel *>(child)) {
            // The design widths are those of the original font.
            label->adjustSize();
        } else if (auto *button = qobject_cast<QAbstractButton *>(child)) {
            const std::string name = child->objectName().toStdString();
            connect(button, &QAbstractButton::clicked, this, [this, name] {
                session.Click(name);
                Relayout();
            });
        }
        controls.emplace(child->objectName().toStdString(), child);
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
    return found == controls.end() ? nullptr : found->second;
}

std::string TForm1::ReadText(std::string_view control) const
{
    QWidget *widget = Widget(control);
    if (auto *box = qobject_cast<QLineEdit *>(widget))
        return box->text().toStdString();
    if (auto *memo = qobject_cast<QPlainTextEdit *>(widget))
        return memo->toPlainText().toStdString();
    if (auto *label = qobject_cast<QLabel *>(widget))
        return label->text().toStdString();
    if (auto *button = qobject_cast<QAbstractButton *>(widget))
        return button->text().toStdString();
    return {};
}

void TForm1::ReplaceText(std::string_view control, std::string text)
{
    QWidget *widget = Widget(control);
    const QString value = ToQString(text);
    if (auto *label = qobject_cast<QLabel *>(widget))
        label->setText(value);
    else if (auto *button = qobject_cast<QAbstractButton *>(widget))
        button->setText(value);
    else if (auto *box = qobject_cast<QLineEdit *>(widget))
        box->setText(value);
    else if (auto *memo = qobject_cast<QPlainTextEdit *>(widget))
        memo->setPlainText(value);
}

// Before the difference, both labels show only bits: as many characters as
// bytes.
void TForm1::MarkFirstDifference(std::optional<std::size_t> at)
{
    const qsizetype index = at ? static_cast<qsizetype>(*at) : -1;
    for (const std::string_view label : {drill::ExerciseBitsLabel, drill::AnswerBitsLabel}) {
        if (auto *digits = qobject_cast<DigitsLabel *>(Widget(label)))
            digits->setMark(index);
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

// Shown, the window hears of the size it was laid out for.
void TForm1::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (size() != laidFor)
        Relayout();
}

void TForm1::wheelEvent(QWheelEvent *event)
{
    if (Shown(verticalScroll))
        QApplication::sendEvent(verticalScroll, event);
    else
        QWidget::wheelEvent(event);
}

void TForm1::FormCreate()
{
    session.FormCreate();
    Relayout();
}

// The board scrolls where it is larger than the window, with bars made the
// first time they are needed. They take no focus: the keyboard moves the
// board by moving the focus.
void TForm1::CreateScrollBars()
{
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    bars = QSize(extent, extent);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (now && now->parentWidget() == this)
            ShowInView(now);
    });
}

QScrollBar *TForm1::ScrollBar(Qt::Orientation orientation)
{
    QScrollBar *&bar = orientation == Qt::Vertical ? verticalScroll : horizontalScroll;
    if (!bar) {
        bar = new QScrollBar(orientation, this);
        bar->setFocusPolicy(Qt::NoFocus);
        bar->setSingleStep(orientation == Qt::Vertical ? fontMetrics().height() * 3
                                                       : fontMetrics().averageCharWidth() * 8);
        connect(bar, &QScrollBar::valueChanged, this, &TForm1::PlaceControls);
    }
    return bar;
}

bool TForm1::Shown(const QScrollBar *bar)
{
    return bar && bar->isVisible();
}

// The drill has written its texts: where they go is the drill's to say, in
// the room this window has.
void TForm1::Relayout()
{
    if (placing || boardWidgets.empty())
        return;
    placing = true;
    LabelMeasure measure([this](std::string_view name) { return Widget(name); });
    // Laid out first in the room the last layout left, so that a board that
    // keeps its height is laid out once.
    const int barWidth = bars.width();
    const int barHeight = bars.height();
    const bool hadBar = verticalScroll && !verticalScroll->isHidden();
    laid = drill::LayOut(design, width() - (hadBar ? barWidth : 0), measure);
    if (laid.height > height() - (laid.width > width() ? barHeight : 0))
        GrowToFit(barWidth);
    const bool vertical = laid.height > height() - (laid.width > width() - (hadBar ? barWidth : 0) ? barHeight : 0);
    if (vertical != hadBar)
        laid = drill::LayOut(design, width() - (vertical ? barWidth : 0), measure);
    const QSize viewport(width() - (vertical ? barWidth : 0),
                         height() - (laid.width > width() - (vertical ? barWidth : 0) ? barHeight : 0));
    const bool horizontal = laid.width > viewport.width();
    const auto fit = [this](Qt::Orientation orientation, bool shown, const QRect &place, int range, int page) {
        if (!shown && !(orientation == Qt::Vertical ? verticalScroll : horizontalScroll))
            return;
        QScrollBar *bar = ScrollBar(orientation);
        bar->setVisible(shown);
        if (bar->geometry() != place)
            bar->setGeometry(place);
        bar->setRange(0, std::max(0, range - page));
        bar->setPageStep(page);
    };
    fit(Qt::Vertical, vertical, QRect(viewport.width(), 0, barWidth, viewport.height()), laid.height,
        viewport.height());
    fit(Qt::Horizontal, horizontal, QRect(0, viewport.height(), viewport.width(), barHeight), laid.width,
        viewport.width());
    for (const auto &[index, digits] : digitLabels)
        digits->setWrapped(laid.controls[index].wrapped);
    laidFor = size();
    placing = false;
    PlaceControls();
    if (QWidget *focused = QApplication::focusWidget(); focused && focused->parentWidget() == this)
        ShowInView(focused);
}

// A board taller than the window first takes the room the screen has
// below it, and where it still needs a scroll bar, the room beside it for
// the bar, moving left where the screen ends; the window never shrinks on
// its own, and one the learner maximised keeps its size.
void TForm1::GrowToFit(int barWidth)
{
    if (!isVisible() || (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) || !screen())
        return;
    const QRect frame = frameGeometry();
    const QRect inside = geometry();
    const QRect room = screen()->availableGeometry();
    const QMargins border(inside.left() - frame.left(), inside.top() - frame.top(), frame.right() - inside.right(),
                          frame.bottom() - inside.bottom());
    const int height = std::max(this->height(), std::min(laid.height, room.bottom() - border.bottom() - inside.top() + 1));
    int width = this->width();
    if (laid.height > height)
        width = std::max(width, std::min(laid.leastWidth + barWidth, room.width() - border.left() - border.right()));
    if (height == this->height() && width == this->width())
        return;
    const int left = std::max(room.left() + border.left(),
                              std::min(inside.left(), room.right() - border.right() - width + 1));
    if (left != inside.left() && width + border.left() + border.right() <= room.width())
        move(left - border.left(), frame.top());
    resize(width, height);
}

void TForm1::PlaceControls()
{
    if (placing)
        return;
    const QPoint scrolled(Shown(horizontalScroll) ? horizontalScroll->value() : 0,
                          Shown(verticalScroll) ? verticalScroll->value() : 0);
    for (std::size_t i = 0; i < boardWidgets.size(); ++i) {
        const QRect place = ToRect(laid.controls[i].place).translated(-scrolled);
        if (boardWidgets[i]->geometry() != place)
            boardWidgets[i]->setGeometry(place);
    }
}

// The focused control comes into view with what the drill says belongs
// with it, wherever the window has room for both.
void TForm1::ShowInView(QWidget *focused)
{
    if (!Shown(verticalScroll) && !Shown(horizontalScroll))
        return;
    const std::string name = focused->objectName().toStdString();
    if (std::find(drill::Controls.begin(), drill::Controls.end(), name) == drill::Controls.end())
        return;
    const QRect own = ToRect(laid.Of(name).place);
    QRect wanted = ToRect(laid.ViewOf(name));
    const QSize viewport(Shown(verticalScroll) ? verticalScroll->x() : width(),
                         Shown(horizontalScroll) ? horizontalScroll->y() : height());
    if (wanted.height() > viewport.height())
        wanted = own;
    const auto scrollTo = [](QScrollBar *bar, int start, int end, int room) {
        if (!Shown(bar))
            return;
        if (end - bar->value() > room)
            bar->setValue(end - room);
        if (start < bar->value())
            bar->setValue(start);
    };
    scrollTo(verticalScroll, wanted.top(), wanted.bottom() + 1, viewport.height());
    scrollTo(horizontalScroll, own.left(), own.right() + 1, viewport.width());
}

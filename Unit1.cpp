#include "Unit1.h"

#include <QAbstractButton>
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

// A label grows to the right with its text, so past a few thousand
// characters the rest lies beyond any screen's edge; laying it out would only
// cost time at every deal, check and repaint.
constexpr std::size_t ShownBytes = 8192;

QString ToQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString ShownPart(std::string_view text)
{
    if (text.size() <= ShownBytes)
        return ToQString(text);
    std::size_t end = ShownBytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return ToQString(text.substr(0, end));
}

} // namespace

TForm1::TForm1(QWidget *parent)
    : QWidget(parent)
    , session(*this, randomSource)
{
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    // Designer files hold point sizes only, and the layout was drawn in
    // pixels. Set before the controls exist, the font reaches them without a
    // round of font-change events.
    QFont windowFont(QStringLiteral("MS Sans Serif"));
    windowFont.setPixelSize(11);
    setFont(windowFont);
    ui.setupUi(this);
    QFont levelFont = windowFont;
    levelFont.setPixelSize(32);
    ui.Label21->setFont(levelFont);
    move(OuterPosition);

    for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        auto *label = qobject_cast<QLabel *>(child);
        controls.emplace(child->objectName().toStdString(),
                         Control{child, label ? label->text().toStdString() : std::string(), false, nullptr, {}});
    }
    const auto named = [this](std::string_view name) -> Control & { return controls.find(name)->second; };
    for (const drill::Row &row : drill::Rows) {
        Control &exercise = named(row.exercise);
        exercise.exercise = true;
        if (row.answer.empty())
            continue;
        const QString caption = ToQString(row.caption);
        Control &mark = named(row.button);
        auto *box = static_cast<QLineEdit *>(named(row.answer).widget);
        auto *button = static_cast<QPushButton *>(mark.widget);
        exercise.answerBox = box;
        box->setAccessibleName(caption);
        mark.markPrefix = caption + QStringLiteral(": ");
        button->setAccessibleName(mark.markPrefix + button->text());
        connect(box, &QLineEdit::returnPressed, button, &QAbstractButton::click);
    }

    // The design widths are those of the original font; the deal sizes the
    // exercise labels.
    for (const auto &[name, control] : controls) {
        if (auto *label = qobject_cast<QLabel *>(control.widget); label && !control.exercise)
            label->adjustSize();
    }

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
    if (qobject_cast<QLabel *>(widget))
        return found->second.labelText;
    if (auto *button = qobject_cast<QAbstractButton *>(widget))
        return button->text().toStdString();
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
        const QString shown = ShownPart(text);
        target.labelText = std::move(text);
        label->setText(shown);
        label->adjustSize();
        if (target.exercise)
            label->setToolTip(shown);
        if (target.answerBox)
            target.answerBox->setAccessibleDescription(shown);
        return;
    }
    const QString value = ToQString(text);
    if (auto *button = qobject_cast<QAbstractButton *>(target.widget)) {
        button->setText(value);
        if (!target.markPrefix.isEmpty())
            button->setAccessibleName(target.markPrefix + value);
    } else if (auto *box = qobject_cast<QLineEdit *>(target.widget)) {
        box->setText(value);
    } else if (auto *memo = qobject_cast<QPlainTextEdit *>(target.widget)) {
        memo->setPlainText(value);
    }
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
void TForm1::Button1Click() { session.Button1Click(); }
void TForm1::Button2Click() { session.Button2Click(); }
void TForm1::Button3Click() { session.Button3Click(); }
void TForm1::Button4Click() { session.Button4Click(); }
void TForm1::Button5Click() { session.Button5Click(); }
void TForm1::Button6Click() { session.Button6Click(); }
void TForm1::Button7Click() { session.Button7Click(); }
void TForm1::Button8Click() { session.Button8Click(); }
void TForm1::Button9Click() { session.Button9Click(); }

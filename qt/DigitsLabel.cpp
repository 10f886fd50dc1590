// SPDX-FileCopyrightText: The number-systems authors
// SPDX-License-Identifier: MIT

#include "DigitsLabel.h"

#include <QEvent>
#include <QFont>
#include <QPainter>
#include <QPalette>
#include <QTextLine>
#include <QTextOption>

#include <cmath>

namespace {

// Draws a digit string itself when it is wrapped or has a mark, and leaves plain one-line text to
// QLabel. The text may break at any character, and its lines are stacked from y = 0. Painting,
// wrapped height, mark rectangle and line starts all read one cached QTextLayout, so at the same
// width they agree on the breaks.
void LayOutLines(QTextLayout &layout, const QString &text, const QFont &font, qreal width)
{
    layout.clearLayout();
    layout.setText(text);
    layout.setFont(font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width decides how many characters the line takes, so it is set before the height is
        // read and the next line created.
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
}

} // namespace

DigitsLabel::DigitsLabel(QWidget *parent)
    : QLabel(parent)
{
    // One digit a column, as two bit strings must be set to break alike:
    // fonts with the metrics of Arial kern between ones, and Qt 6.8 kerns.
    QFont unkerned;
    unkerned.setKerning(false);
    setFont(unkerned);
}

void DigitsLabel::setWrapped(bool wrap)
{
    if (wrapped == wrap)
        return;
    wrapped = wrap;
    update();
}

void DigitsLabel::setMark(qsizetype index)
{
    if (marked == index)
        return;
    marked = index;
    update();
}

const QTextLayout &DigitsLabel::laidOut() const
{
    return laidOutAt(wrapped ? width() : QWIDGETSIZE_MAX);
}

// Only one layout is kept, so another width or text replaces the lines behind a reference returned
// earlier: in a wrapped label 200 wide, wrappedHeight(150) lays out at 150 and the next paint at
// 200 again.
const QTextLayout &DigitsLabel::laidOutAt(int width) const
{
    if (!layout) {
        layout = std::make_unique<QTextLayout>();
        layout->setCacheEnabled(true);
    }
    if (layoutWidth != width || layoutText != text()) {
        layoutText = text();
        layoutWidth = width;
        LayOutLines(*layout, layoutText, font(), width);
    }
    return *layout;
}

// Laid out as it will be drawn once it has this width, so that a text is
// laid out once for both.
int DigitsLabel::wrappedHeight(int width) const
{
    return static_cast<int>(std::ceil(laidOutAt(width).boundingRect().height()));
}

QRect DigitsLabel::markRect() const
{
    // A mark stays set when the text changes, so it can lie past the end of a shorter one.
    if (marked < 0 || marked >= text().size())
        return {};
    const QTextLayout &lines = laidOut();
    const QTextLine line = lines.lineForTextPosition(static_cast<int>(marked));
    if (!line.isValid())
        return {};
    const int at = static_cast<int>(marked);
    const int next = lines.nextCursorPosition(at);
    qreal left = line.cursorToX(at);
    // A line starting at 10 with 10 characters ends at position 20: for a mark at 19, next is 20
    // and is still measured on this line.
    qreal right = next <= line.textStart() + line.textLength() ? line.cursorToX(next) : line.naturalTextWidth();
    if (right <= left)
        right = left + fontMetrics().averageCharWidth();
    return QRectF(left, line.y(), right - left, line.height()).toAlignedRect();
}

QList<qsizetype> DigitsLabel::lineStarts() const
{
    QList<qsizetype> starts;
    const QTextLayout &lines = laidOut();
    for (int i = 0; i < lines.lineCount(); ++i)
        starts << lines.lineAt(i).textStart();
    return starts;
}

void DigitsLabel::paintEvent(QPaintEvent *event)
{
    if (!wrapped && marked < 0) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    const QTextLayout &lines = laidOut();
    QList<QTextLayout::FormatRange> formats;
    if (marked >= 0 && marked < text().size()) {
        // The platform's own pair for selected text, which its light, dark
        // and high-contrast schemes each keep readable.
        QTextLayout::FormatRange range;
        range.start = static_cast<int>(marked);
        range.length = lines.nextCursorPosition(range.start) - range.start;
        range.format.setBackground(palette().brush(QPalette::Highlight));
        range.format.setForeground(palette().brush(QPalette::HighlightedText));
        range.format.setFontUnderline(true);
        formats << range;
    }
    painter.setPen(palette().color(foregroundRole()));
    // Drawn from the origin, because markRect() takes line positions as label coordinates without
    // an offset.
    lines.draw(&painter, QPointF(0, 0), formats);
}

void DigitsLabel::changeEvent(QEvent *event)
{
    // The cache compares text and width but not the font, so a width no widget has forces a new
    // layout.
    if (event->type() == QEvent::FontChange)
        layoutWidth = -1;
    QLabel::changeEvent(event);
}


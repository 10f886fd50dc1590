// SPDX-FileCopyrightText: The number-systems authors
// SPDX-License-Identifier: MIT

#pragma once

#include <QLabel>
#include <QTextLayout>

#include <memory>

// A label for a digit string, which may be thousands of digits long: on one
// line while it fits, as any label, and otherwise wrapped at any character
// to its width, which a plain QLabel does only at word boundaries. One of
// its characters can be marked, as where two bit strings first differ.
// Only the drawing changes; the text, and what screen readers get of it,
// are the label's own.
class DigitsLabel final : public QLabel
{
    Q_OBJECT

public:
    explicit DigitsLabel(QWidget *parent = nullptr);

    void setWrapped(bool wrapped);
    bool isWrapped() const { return wrapped; }
    // The height of the text wrapped to this width.
    int wrappedHeight(int width) const;

    // The character at this index of text() is marked; -1: none.
    void setMark(qsizetype index);
    qsizetype mark() const { return marked; }
    // Where the marked character is drawn, in the label's coordinates; empty
    // where none is.
    QRect markRect() const;
    // The index of the first character of each line as drawn.
    QList<qsizetype> lineStarts() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    const QTextLayout &laidOut() const;
    const QTextLayout &laidOutAt(int width) const;

    bool wrapped = false;
    qsizetype marked = -1;
    // Laid out for this text, font and width, once it is asked for; remade
    // when any changes.
    mutable std::unique_ptr<QTextLayout> layout;
    mutable QString layoutText;
    mutable int layoutWidth = -1;
};

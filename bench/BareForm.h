// SPDX-FileCopyrightText: The number-systems authors
// SPDX-License-Identifier: MIT

#pragma once

#include <QByteArray>
#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

#include <vector>

// What a plain QWidget needs to rebuild a window's controls by hand.
struct ControlDescription
{
    QString className;
    QString name;
    QRect geometry;
    QString text;
    // A window may hold a control it never draws, such as a notification
    // for screen readers.
    bool hidden = false;
};

std::vector<ControlDescription> DescribeControls(const QWidget &window);

// Carries the descriptions to a fresh process, which must not build the
// window itself to learn them.
QByteArray EncodeControls(const std::vector<ControlDescription> &controls, const QFont &font, QSize size);
std::vector<ControlDescription> DecodeControls(const QByteArray &encoded, QFont &font, QSize &size);

// The reference the window is measured against: the same controls with the
// same texts and places in a window of the same size, made by hand, without
// a drill behind them. Sized labels fit their texts, as the window's labels
// must.
class BareForm final : public QWidget
{
public:
    enum class Labels { Sized, AsDescribed };

    BareForm(const std::vector<ControlDescription> &controls, const QFont &font, QSize size,
             Labels labels = Labels::Sized);
};

// SPDX-FileCopyrightText: The number-systems authors
// SPDX-License-Identifier: MIT

#include "BareForm.h"

#include <algorithm>

#include <QDataStream>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

// Turns a window's direct child controls into plain descriptions, packs these into text that can
// pass between processes, and rebuilds them as stock Qt widgets in a bare window. Encoding and
// decoding share one unmarked sequence, font, size, count, then five fields per control, so a
// change to either side must be matched in the other.
std::vector<ControlDescription> DescribeControls(const QWidget &window)
{
    std::vector<ControlDescription> controls;
    for (QWidget *child : window.findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        QString text;
        // The bare copy is made of Qt's own widgets: the window's labels of
        // its own class are labels there.
        QString className = QString::fromLatin1(child->metaObject()->className());
        if (auto *label = qobject_cast<QLabel *>(child)) {
            text = label->text();
            className = QStringLiteral("QLabel");
        } else if (auto *button = qobject_cast<QPushButton *>(child)) {
            text = button->text();
        }
        // isHidden reports a control's own state; isVisible would be false for all of them while
        // the window itself has not been shown.
        controls.push_back({className, child->objectName(), child->geometry(), text, child->isHidden()});
    }
    return controls;
}

QByteArray EncodeControls(const std::vector<ControlDescription> &controls, const QFont &font, QSize size)
{
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    out << font << size << static_cast<qint32>(controls.size());
    for (const ControlDescription &control : controls)
        out << control.className << control.name << control.geometry << control.text << control.hidden;
    // The raw stream holds zero bytes, which would cut short an environment variable; base64 has
    // none.
    return data.toBase64();
}

std::vector<ControlDescription> DecodeControls(const QByteArray &encoded, QFont &font, QSize &size)
{
    QDataStream in(QByteArray::fromBase64(encoded));
    qint32 count = 0;
    in >> font >> size >> count;
    // Empty input leaves the count at 0 and gives no controls. A negative count is raised to 0, as
    // -1 cast to size_t would ask for the largest possible vector.
    std::vector<ControlDescription> controls(static_cast<std::size_t>(std::max(count, 0)));
    for (ControlDescription &control : controls)
        in >> control.className >> control.name >> control.geometry >> control.text >> control.hidden;
    return controls;
}

BareForm::BareForm(const std::vector<ControlDescription> &controls, const QFont &font, QSize size, Labels labels)
{
    // Set before the children exist, so that they inherit it and adjustSize below measures with
    // it.
    setFont(font);
    resize(size);
    for (const ControlDescription &control : controls) {
        QWidget *widget = nullptr;
        QLabel *label = nullptr;
        if (control.className == QLatin1String("QLabel")) {
            widget = label = new QLabel(control.text, this);
            label->setTextFormat(Qt::PlainText);
        } else if (control.className == QLatin1String("QPushButton")) {
            widget = new QPushButton(control.text, this);
        } else if (control.className == QLatin1String("QLineEdit")) {
            widget = new QLineEdit(this);
        } else if (control.className == QLatin1String("QPlainTextEdit")) {
            widget = new QPlainTextEdit(this);
        } else {
            // Any other class becomes an empty widget and its text is dropped; the window's
            // notification ends up here.
            widget = new QWidget(this);
        }
        widget->setObjectName(control.name);
        widget->setGeometry(control.geometry);
        if (control.hidden)
            widget->hide();
        // Must follow setGeometry, which would overwrite the fitted size; the position stays.
        if (label && labels == Labels::Sized)
            label->adjustSize();
    }
}

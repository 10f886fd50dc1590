// SPDX-FileCopyrightText: The number-systems authors
// SPDX-License-Identifier: MIT

#include "Application.h"

#include <QMessageBox>
#include <QWidget>

#include <exception>

// Delivers each event inside a try block, so a std::exception ends in a modal message box and the
// event counts as unhandled; other exception types pass through.
bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        QWidget *window = activeWindow();
        QMessageBox::critical(window, window ? window->windowTitle() : QString(),
                              QString::fromUtf8(error.what()));
    }
    return false;
}
